template schedule_e_page1 sections 7
# Schedule E page 1: Part I for three rental or royalty properties (the screen, second
# and third buffers hold the properties of the page), with the totals of all properties
# (W 0..4) and lines 24 to 26 (from "E020" in the screen buffer) on the last such page.
# w 0, 5, 10 and w 1, 6, 11 and w 15..17 are the column letters, w 2, 7, 12 the YES/NO
# answers of line 2. Format: docs/templates.md.
picture money "##,###,##0.-"
picture page "#0"

section 0 heading
|SCHEDULE E       Supplemental Income and Loss                         1991
|(Form 1040)  (From rents, royalties, partnerships, estates, trusts,
|             REMICs, etc.)  Attach to Form 1040 or Form 1041.
|Name(s) shown on return                                Your social security no.
|_______________________________________________________   ___________
  n 21
  n 10
section 1 continued
|Schedule E (Form 1040) 1991, continued                                Page __
  F 0 page
|Name(s) shown on return                                Your social security no.
|_______________________________________________________   ___________
  n 21
  n 10
section 2 properties
|Part I    Income or Loss From Rentals and Royalties
| 1  Kind and location of each property
|    _  ________________________________________
  w 0
  f 200
|       ________________________________________
  f 240
|    _  ________________________________________
  w 5
  g 200
|       ________________________________________
  g 240
|    _  ________________________________________
  w 10
  h 200
|       ________________________________________
  h 240
| 2  For each property, did you or your family use it for personal purposes for
|    more than the greater of 14 days or 10 % of the total days rented at fair
|    rental value during the tax year?       _ ___     _ ___     _ ___
  w 1
  w 2
  w 6
  w 7
  w 11
  w 12
|                                 Properties                        Totals (add
|                                       _            _            _ columns A-C)
  w 15
  w 16
  w 17
|Income:
| 3  Rents received ....  3  ____________ ____________ ____________ ____________
  F 1 money
  G 1
  H 1
  W 0
| 4  Royalties .........  4  ____________ ____________ ____________ ____________
  F 2
  G 2
  H 2
  W 1
|Expenses:
| 5  Advertising .......  5  ____________ ____________ ____________
  F 3
  G 3
  H 3
| 6  Auto and travel ...  6  ____________ ____________ ____________
  F 4
  G 4
  H 4
| 7  Cleaning/maint. ...  7  ____________ ____________ ____________
  F 5
  G 5
  H 5
| 8  Commissions .......  8  ____________ ____________ ____________
  F 6
  G 6
  H 6
| 9  Insurance .........  9  ____________ ____________ ____________
  F 7
  G 7
  H 7
|10  Legal, prof. ...... 10  ____________ ____________ ____________
  F 8
  G 8
  H 8
|11  Mortgage int. ..... 11  ____________ ____________ ____________ ____________
  F 9
  G 9
  H 9
  W 2
|12  Other interest .... 12  ____________ ____________ ____________
  F 10
  G 10
  H 10
|13  Repairs ........... 13  ____________ ____________ ____________
  F 11
  G 11
  H 11
|14  Supplies .......... 14  ____________ ____________ ____________
  F 12
  G 12
  H 12
|15  Taxes ............. 15  ____________ ____________ ____________
  F 13
  G 13
  H 13
|16  Utilities ......... 16  ____________ ____________ ____________
  F 14
  G 14
  H 14
|17  Wages, salaries ... 17  ____________ ____________ ____________
  F 15
  G 15
  H 15
|18  Other (list)
|    ______________________  ____________ ____________ ____________
  f 44
  F 16
  G 16
  H 16
|    ______________________  ____________ ____________ ____________
  f 66
  F 17
  G 17
  H 17
|    ______________________  ____________ ____________ ____________
  f 88
  F 18
  G 18
  H 18
|    ______________________  ____________ ____________ ____________
  f 110
  F 19
  G 19
  H 19
|    ______________________  ____________ ____________ ____________
  f 132
  F 20
  G 20
  H 20
|19  Add lines 5-18 .... 19  ____________ ____________ ____________ ____________
  F 21
  G 21
  H 21
  W 3
|20  Depreciation ...... 20  ____________ ____________ ____________ ____________
  F 22
  G 22
  H 22
  W 4
|21  Total, 19 + 20 .... 21  ____________ ____________ ____________
  F 23
  G 23
  H 23
|22  Income or (loss) from rental or royalty properties: line 21 subtracted
|    from 3 or 4 ....... 22  ____________ ____________ ____________
  F 24
  G 24
  H 24
|23  Deductible rental loss: a rental loss on line 22 may be limited (Form
|    8582) ............. 23  ____________ ____________ ____________
  F 26
  G 26
  H 26
section 3 totals
|24  Income: the positive amounts of line 22 ................... 24 ____________
  F 1 money
|25  Losses: royalty losses (22) and rental losses (23) ........ 25 ____________
  F 2
|26  Total rental and royalty income or (loss): lines 24 and 25 combined.
|    Part of the Schedule E total (Form 1040, line 18) ......... 26 ____________
  F 5 zero
section 4 rule
|********************************************************************************
section 5 continues
|Schedule E continues on page __.
  F 0 page
section 6 foot
|For Paperwork Reduction Act Notice, see Form 1040 instructions.
|                                                    Schedule E (Form 1040) 1991
