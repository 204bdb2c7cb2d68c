template form2119 sections 1
# Form 2119 ("2119A" in the screen buffer): the sale of the main home. Yes and No
# boxes from the work text (0..1 line 2, 2..3 line 3, 4..5 line 8b, 9..10 line 9b,
# 11..12 line 9c), the boxes of lines 9a (6..8) and 9d (13..15).
# Format: docs/templates.md.
picture money "#,###,###,##0.-"
picture col "##,###,##0-"

section 0 page
|Form 2119               Sale of Your Home                                1991
|                        Attach to Form 1040 for year of sale.
|
|Name(s) shown on Form 1040                             Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part I   General Information                                        Yes No
| 1a Date your former main home was sold (month, day, year) ...... ________
  f 20
|  b Face amount of any mortgage or note with payments to you .. _______________
  F 1 money
| 2  Have you bought or built a new main home? ...................... _  _
  w 0 width=1
  w 1 width=1
| 3  Is or was any part of either main home rented out or used for
|    business? ...................................................... _  _
  w 2 width=1
  w 3 width=1
|Part II  Gain on Sale
| 4  Selling price of home ..................................... _______________
  F 8
| 5  Expense of sale ........................................... _______________
  F 9
| 6  Amount realized. Subtract line 5 from line 4 .............. _______________
  F 10
| 7  Adjusted basis of home sold ............................... _______________
  F 11
| 8a Gain on sale. Subtract line 7 from line 6 ................. _______________
  F 12 zero
|  b If line 2 is "No," are you planning to replace your home within
|    the replacement period? ........................................ _  _
  w 4 width=1
  w 5 width=1
|Part III One-Time Exclusion of Gain for People Age 55 or Older
| 9a Who was age 55 or older on the date of sale?   _ You  _ Your spouse  _ Both
  w 6 width=1
  w 7 width=1
  w 8 width=1
|  b Did the person who was 55 or older own and use the property as his or
|    her main home for 3 of the 5 years before the sale? ............ _  _
  w 9 width=1
  w 10 width=1
|  c If line 9b is "Yes," do you elect the one-time exclusion? ...... _  _
  w 11 width=1
  w 12 width=1
|  d At time of sale, who owned the home?           _ You  _ Your spouse  _ Both
  w 13 width=1
  w 14 width=1
  w 15 width=1
|  e Social security number of spouse at time of sale, if different ___________
  f 30
|  f Exclusion. The smaller of line 8a or $125,000 ($62,500) ... _______________
  F 13
|Part IV  Adjusted Sales Price, Taxable Gain, and Adjusted Basis of New Home
|10  Subtract line 9f from line 8a ............................. _______________
  F 14
|11  Fixing-up expenses ........................................ _______________
  F 15
|12  Adjusted sales price. Subtract line 11 from line 6 ........ _______________
  F 16
|13a Date you moved into new home (month, day, year) ............. ________
  f 50
|  b Cost of new home .......................................... _______________
  F 17
|14a Add line 9f and line 13b .................................. _______________
  F 18
|  b Subtract line 14a from line 12; zero or less, enter -0- ... _______________
  F 19
|  c Taxable gain. The smaller of line 10 or line 14b .......... _______________
  F 20
|15  Postponed gain. Subtract line 14c from line 10 ............ _______________
  F 21
|16  Adjusted basis of new home: line 13b less line 15 ......... _______________
  F 22
