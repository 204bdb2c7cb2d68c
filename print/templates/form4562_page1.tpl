template form4562_page1 sections 1
# Form 4562 page 1 of one business: Parts I to IV. Whole dollars from the stored "4562A"
# instance in the screen buffer, worked out again before it prints. Format:
# docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 4562                   Depreciation and Amortization                   1991
|                              Attach to your return.
|Name(s) shown on return                                   Identifying number
|_______________________________________________________  ___________
  n 21
  n 10
|Business or activity _______________________________________________________
  f 10
|Part I   Election To Expense Certain Tangible Property (Section 179)
| 1  Maximum dollar limitation ...........................   1 ____________
  F 70 money zero
| 2  Total cost of section 179 property placed in service    2 ____________
  F 71
| 3  Threshold cost before reduction in limitation .......   3 ____________
  F 72 zero
| 4  Reduction in limitation: line 2 less line 3 .........   4 ____________
  F 73 zero
| 5  Dollar limitation for tax year: line 1 less line 4 ..   5 ____________
  F 74 zero
| 6  (a) Description of property           (b) Cost          (c) Elected cost
|    ______________________________   ____________      ____________
  f 65
  F 1
  F 3
|    ______________________________   ____________      ____________
  f 95
  F 2
  F 4
| 7  Listed property: amount from line 26 ................   7 ____________
  F 75
| 8  Total elected cost: column (c) of lines 6 and 7 .....   8 ____________
  F 82 zero
| 9  Tentative deduction: line 5 or line 8, the smaller ..   9 ____________
  F 76 zero
|10  Carryover of disallowed deduction from 1990 .........  10 ____________
  F 78
|11  Taxable income limitation ...........................  11 ____________
  F 77 zero
|12  Section 179 deduction: lines 9 and 10, up to line 11   12 ____________
  F 79 zero
|13  Carryover of disallowed deduction to 1992 ...........  13 ____________
  F 80
|Part II  MACRS Depreciation For Assets Placed in Service Only During 1991
|(a) Classification        (b) MM/YY (c) Basis     (e,f) Conv.  (g) Deduction
|14a 3-year property        _____   ____________    _________   ____________
  f 125
  F 5 money
  f 190
  F 20
|14b 5-year property        _____   ____________    _________   ____________
  f 130
  F 6
  f 199
  F 21
|14c 7-year property        _____   ____________    _________   ____________
  f 135
  F 7
  f 208
  F 22
|14d 10-year property       _____   ____________    _________   ____________
  f 140
  F 8
  f 217
  F 23
|14e 15-year property       _____   ____________    _________   ____________
  f 145
  F 9
  f 226
  F 24
|14f 20-year property       _____   ____________    _________   ____________
  f 150
  F 10
  f 235
  F 25
|14g Residential rental     _____   ____________    _________   ____________
  f 155
  F 11
  f 244
  F 26
|     27.5 years            _____   ____________    _________   ____________
  f 160
  F 12
  f 253
  F 27
|14h Nonresidential real    _____   ____________    _________   ____________
  f 165
  F 13
  f 262
  F 28
|     31.5 years            _____   ____________    _________   ____________
  f 170
  F 14
  f 271
  F 29
|15a Class life ____ yrs    _____   ____________    _________   ____________
  f 307
  f 175
  F 15
  f 280
  F 30
|15b 12-year                _____   ____________    _________   ____________
  f 180
  F 16
  f 289
  F 31
|15c 40-year                _____   ____________    _________   ____________
  f 185
  F 17
  f 298
  F 32
|Part III Other Depreciation
|16  GDS and ADS, assets placed in service before 1991 ...  16 ____________
  F 34
|17  Property subject to section 168(f)(1) election ......  17 ____________
  F 35
|18  ACRS and other depreciation .........................  18 ____________
  F 36
|Part IV  Summary
|19  Listed property: amount from line 25 ................  19 ____________
  F 33
|20  Total: line 12, 14 and 15 col. (g), 16 through 19 ...  20 ____________
  F 43 zero
|21  Basis of 1991 assets due to section 263A costs ......  21 ____________
  F 44
