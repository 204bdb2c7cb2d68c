template form3903 sections 1
# Form 3903, moving expenses, from the stored "3903A" instance (whole dollars). The
# routine marks the boxes of lines 14 and 15: w 0 / w 1 (selling the old home / ending
# a lease) and w 2 / w 3 (buying the new home / a new lease). Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 3903                        Moving Expenses                         1991
|                 Attach to Form 1040.  See separate instructions.
|
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part I   Moving Expenses
|1  Miles from the old home to the new workplace ........   1 ____________
  F 1 "###,###,##0-"
|2  Miles from the old home to the old workplace ........   2 ____________
  F 2
|3  Line 1 less line 2 (at least 35 miles to deduct) ....   3 ____________
  F 3 zero
|Section A.--Transportation of Household Goods
|4  Transportation and storage of household goods .......   4 ____________
  F 5 money
|Section B.--Expenses of Travel, Meals, and Lodging While Moving
|5  Travel and lodging, not including meals .............   5 ____________
  F 10
|6  Total meal expenses .................................   6 ____________
  F 11
|7  Line 6 times 80 % (.80) .............................   7 ____________
  F 14
|8  Lines 5 and 7 .......................................   8 ____________
  F 15
|Section C.--Pre-move Househunting Expenses and Temporary Quarters
|9  Travel and lodging of househunting, not meals .......   9 ____________
  F 20
|10 Temporary quarters, not including meals .............  10 ____________
  F 21
|11 Meals of househunting and temporary quarters ........  11 ____________
  F 28
|12 Line 11 times 80 % (.80) ............................  12 ____________
  F 22
|13 Lines 9, 10 and 12 ..................................  13 ____________
  F 25
|Section D.--Qualified Real Estate Expenses
|14  Expenses of: _ selling or exchanging your old home, or
  w 0
|                 _ if nonowner, settling an unexpired lease ..  14 ____________
  w 1
  F 40 money
|15  Expenses of: _ buying your new home, or
  w 2
|                 _ if renting, getting a new lease ...........  15 ____________
  w 3
  F 41 money
|Part II  Dollar Limitations
|16 Smaller of line 13 or $1,500 ($750 *) ...............  16 ____________
  F 43 money
|17 Lines 14, 15 and 16 .................................  17 ____________
  F 44
|18 Smaller of line 17 or $3,000 ($1,500 *) .............  18 ____________
  F 45
|19 Lines 4, 8 and 18: Schedule A, line 18 ..............  19 ____________
  F 48 zero
|* married filing separately and living with the spouse, who also started work
