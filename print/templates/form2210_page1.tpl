template form2210_page1 sections 1
# Form 2210 page 1, from the stored "2210A" instance (whole dollars): Part I, the reasons
# for filing (the routine's marks at w 0..3 for boxes 1a to 1d), and Part II, the required
# annual payment. Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 2210               Underpayment of Estimated Tax by                    1991
|                         Individuals and Fiduciaries
|              Attach to Form 1040.  See separate instructions.
|Name(s) shown on tax return                              Identifying number
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part I   Reasons for Filing.--If 1a, b, c, or d below applies to you, you may be
|         able to lower or eliminate your penalty.  Check the boxes that apply.
| 1a _ You request a waiver of all or part of the penalty.
  w 0
|  b _ You use the annualized income installment method.
  w 1
|  c _ You had federal income tax withheld and treat it as paid on the dates
  w 2
|      it was actually withheld.
|  d _ Your required annual payment (line 13) is based on your 1990 tax, and
  w 3
|      you filed a joint return for 1990 or 1991 but not for both.
|
|Part II  Required Annual Payment
| 2  1991 tax after credits (Form 1040, line 46) ................  2 ____________
  F 1 money
| 3  Other taxes (self-employment, minimum tax, recapture, other)  3 ____________
  F 2
| 4  Add lines 2 and 3 ..........................................  4 ____________
  F 3
| 5  Earned income credit .............. 5 ____________
  F 17
| 6  Credit for federal tax on fuels ... 6 ____________
  F 18
| 7  Add lines 5 and 6 ..........................................  7 ____________
  F 4
| 8  Current year tax.  Subtract line 7 from line 4 .............  8 ____________
  F 5
| 9  Multiply line 8 by 90% (.90) ...... 9 ____________
  F 20
|10  Withholding taxes.  Do not include estimated tax payments .. 10 ____________
  F 6
|11  Subtract line 10 from line 8.  If less than $500, stop here;
|    you do not owe the penalty ................................. 11 ____________
  F 7 zero
|12  Enter the tax shown on your 1990 tax return ................ 12 ____________
  F 8
|13  Required annual payment.  Enter the smaller of line 9 or 12  13 ____________
  F 9
