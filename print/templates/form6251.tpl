template form6251 sections 1
# Form 6251 ("6251A" in the screen buffer): the alternative minimum tax. The routine
# fills the description of line 5e (text 20..39) when it is blank, so that a proof
# shows a leader there. Lines with an adjustment print the adjusted amount.
# Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 6251                 Alternative Minimum Tax--Individuals          1991
|                    Attach to Form 1040.  See separate instructions.
|
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part I   Adjustments and Tax Preference Items
| 1  Form 1040 line 35, before the exemption amount ..........   1 ____________
  F 1 money zero
| 2  Net operating loss deduction ............................   2 ____________
  F 2
| 3  Overall itemized deductions limitation ..................   3 ____________
  F 3
| 4  Combine lines 1 through 3 ...............................   4 ____________
  F 4 zero
| 5  Adjustments:
|   a  Standard deduction, if you did not itemize ............  5a ____________
  F 10
|   b  Medical and dental expense ............................  5b ____________
  F 11
|   c  Miscellaneous itemized deductions (Sch A line 24) .....  5c ____________
  F 12
|   d  Taxes (Schedule A line 8) .............................  5d ____________
  F 13
|   e  Refund of taxes ____________________ ..................  5e ____________
  f 20
  F 14
|   f  Certain interest on a home mortgage ...................  5f ____________
  F 15
|   g  Investment interest expense ...........................  5g ____________
  F 16
|   h  Depreciation of property placed in service after 1986 .  5h ____________
  F 17
|   i  Circulation and research expenditures .................  5i ____________
  F 18
|   j  Mining exploration and development costs ..............  5j ____________
  F 19
|   k  Long-term contracts ...................................  5k ____________
  F 20
|   l  Pollution control facilities ..........................  5l ____________
  F 21
|   m  Installment sales .....................................  5m ____________
  F 22
|   n  Adjusted gain or loss .................................  5n ____________
  F 23
|   o  Incentive stock options ...............................  5o ____________
  F 24
|   p  Passive activities ....................................  5p ____________
  F 25
|   q  Beneficiaries of estates and trusts ...................  5q ____________
  F 26
|   r  Other adjustments .....................................  5r ____________
  F 27
|   s  Combine lines 5a through 5r ...........................  5s ____________
  F 5 zero
| 6  Tax preference items:
|   a  Appreciated property charitable deduction .............  6a ____________
  F 33
|   b  Tax-exempt interest from private activity bonds .......  6b ____________
  F 34
|   c  Depletion .............................................  6c ____________
  F 35
|   d  Accelerated depreciation of real property .............  6d ____________
  F 61
|   e  Accelerated depreciation of leased property ...........  6e ____________
  F 62
|   f  Amortization of pollution control facilities ..........  6f ____________
  F 63
|   g  Intangible drilling costs .............................  6g ____________
  F 64
|   h  Add lines 6a through 6g ...............................  6h ____________
  F 7 zero
|Part II  Alternative Minimum Taxable Income
| 7  Combine lines 4, 5s and 6h ..............................   7 ____________
  F 38 zero
| 8  Energy preference (at most 40 % of line 7) ..............   8 ____________
  F 40
| 9  Subtract line 8 from line 7 .............................   9 ____________
  F 80 zero
|10  Alternative tax net operating loss deduction ............  10 ____________
  F 81
|11  Alternative minimum taxable income ......................  11 ____________
  F 41 zero
|Part III Exemption Amount and Alternative Minimum Tax
|12  Exemption base for the filing status ....................  12 ____________
  F 42
|13  Phase-out threshold for the filing status ...............  13 ____________
  F 43
|14  Subtract line 13 from line 11 (not less than zero) ......  14 ____________
  F 44 zero
|15  Multiply line 14 by 25 % (.25) ..........................  15 ____________
  F 45 zero
|16  Subtract line 15 from line 12 (not less than zero) ......  16 ____________
  F 46 zero
|17  Subtract line 16 from line 11 (not less than zero) ......  17 ____________
  F 47 zero
|18  Multiply line 17 by 24 % (.24) ..........................  18 ____________
  F 48 zero
|19  Alternative minimum tax foreign tax credit ..............  19 ____________
  F 49
|20  Tentative minimum tax (line 18 less line 19) ............  20 ____________
  F 50 zero
|21  Form 1040 line 38 less the foreign tax credit ...........  21 ____________
  F 51 zero
|22  Alternative minimum tax: line 20 less line 21; ..........  22 ____________
  F 53 zero
|    not less than zero.  Enter on Form 1040, line 48.
