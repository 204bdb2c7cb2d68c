template schedule_c_page1 sections 1
# Schedule C page 1 of one business (the job's letter), under its owner's name: the
# questions A to J, Part I income and Part II expenses. The print routine puts the
# marks of F, G, J, the statutory-employee box and line 32 at w 0..16, the YES/NO words
# of H and I at w 7..9 and 10..12, and line 24b whole in slot 47. Format:
# docs/templates.md.
picture money "#,###,###,##0.-"

section 0 page
|SCHEDULE C                Profit or Loss From Business                      1991
|(Form 1040)                  (Sole Proprietorship)
|       Partnerships, joint ventures, etc., must file Form 1065.
|       Attach to Form 1040 or Form 1041.  See Instructions for Schedule C.
|Name of proprietor                                         Social security no.
|_______________________________________________________    ___________
  n 21
  n 10
|A Principal business or profession, including product or service
|  ________________________________________         B Business code ____
  f 20
  f 60
|C Business name __________________________________________
  f 119
|D Employer ID number __________
  f 64
|E Business address ________________________________________
  f 379
|  City, town or post office, state and ZIP code
|  ________________________________________
  f 419
|F Method: (1) _ Cash  (2) _ Accrual  (3) _ Other (specify) ____________________
  w 0
  w 1
  w 2
  f 219
|G Method used to value closing inventory: (1) _ Cost  (2) _ Lower of cost or
  w 3
  w 4
|  market  (3) _ Other ____________________  (4) _ Does not apply
  w 5
  f 239
  w 6
|H Was there any change in determining quantities, costs, or valuations
|  between opening and closing inventory? ..................................  ___
  w 7
|I Did you "materially participate" in the operation of this business during
|  1991? If "No," see the instructions for limitations on losses ..........  ___
  w 10
|J If this is the first Schedule C filed for this business, check here .....  _
  w 13
|
|Part I   Income
| 1 Gross receipts or sales. Statutory employee (Form W-2 box checked)  _
  w 14
|   here: see the instructions ..............................   1 _______________
  F 5 money
| 2 Returns and allowances ..................................   2 _______________
  F 6
| 3 Subtract line 2 from line 1 .............................   3 _______________
  F 7
| 4 Cost of goods sold (from line 40 on page 2) .............   4 _______________
  F 8
| 5 Gross profit: subtract line 4 from line 3 ...............   5 _______________
  F 9
| 6 Other income, including fuel tax credit or refund .......   6 _______________
  F 10
| 7 Add lines 5 and 6.  This is your gross income ...........   7 _______________
  F 11 zero
|
|Part II  Expenses
| 8 Advertising ....   8 _______________ 20a Rent: vehicles . 20a _______________
  F 15 money
  F 28
| 9 Bad debts ......   9 _______________ 20b Rent: other .... 20b _______________
  F 16
  F 29
|10 Car and truck ..  10 _______________ 21 Repairs .........  21 _______________
  F 17
  F 30
|11 Commissions ....  11 _______________ 22 Supplies ........  22 _______________
  F 18
  F 31
|12 Depletion ......  12 _______________ 23 Taxes, licenses .  23 _______________
  F 19
  F 32
|13 Depreciation ...  13 _______________ 24a Travel ......... 24a _______________
  F 20
  F 33
|14 Employee benefit  14 _______________ 24b Meals, entertain 24b _______________
  F 21
  F 47
|15 Insurance ......  15 _______________ 24c 20% of limited . 24c _______________
  F 22
  F 48
|16a Mortgage int. . 16a _______________ 24d 24b less 24c ... 24d _______________
  F 23
  F 34
|16b Other interest  16b _______________ 25 Utilities .......  25 _______________
  F 24
  F 35
|17 Legal, profess.   17 _______________ 26 Wages less credit  26 _______________
  F 25
  F 36
|18 Office expense .  18 _______________ 27b Other expenses . 27b _______________
  F 26
  F 37
|19 Pension plans ..  19 _______________
  F 27
|27a Other expenses (list type and amount):
|    __________________ _______________     __________________ _______________
  f 259
  F 40
  f 279
  F 41
|    __________________ _______________     __________________ _______________
  f 299
  F 42
  f 319
  F 43
|    __________________ _______________     __________________ _______________
  f 339
  F 44
  f 359
  F 45
|28 Total expenses: add lines 8 through 27b .................  28 _______________
  F 51 zero
|29 Tentative profit (loss). Subtract line 28 from line 7 ...  29 _______________
  F 55 zero
|30 Business use of your home (attach Form 8829) ............  30 _______________
  F 56
|31 Net profit or (loss). Subtract line 30 from line 29 .....  31 _______________
  F 54 zero
|   If a profit, enter here and on Form 1040, line 12.  If a loss, go on to
|   line 32 (fiduciaries, see the instructions).
|32 If you have a loss, check the box that describes your investment in this
|   activity:  32a _ All investment is at risk.  32b _ Some is not at risk.
  w 15
  w 16
