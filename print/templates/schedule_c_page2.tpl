template schedule_c_page2 sections 1
# Schedule C page 2 of one business: Part III, cost of goods sold, and where the
# activity codes are. Format: docs/templates.md.
picture money "#,###,###,##0.-"

section 0 page
|Schedule C (Form 1040) 1991                                              Page 2
|Name of proprietor                                         Social security no.
|_______________________________________________________    ___________
  n 21
  n 10
|Business name __________________________________________
  f 119
|
|Part III  Cost of Goods Sold
|33 Inventory at beginning of year ..........................  33 _______________
  F 60 money
|34 Purchases less cost of items withdrawn for personal use .  34 _______________
  F 61
|35 Cost of labor (do not include salary paid to yourself) ..  35 _______________
  F 62
|36 Materials and supplies ..................................  36 _______________
  F 63
|37 Other costs .............................................  37 _______________
  F 64
|38 Add lines 33 through 37 .................................  38 _______________
  F 65 zero
|39 Inventory at end of year ................................  39 _______________
  F 66
|40 Cost of goods sold.  Subtract line 39 from line 38. .....  40 _______________
  F 68 zero
|   Enter the result here and on page 1, line 4.
|
|Part IV  Principal Business or Professional Activity Codes: the code of the
|         business is on page 1, line B; the list is in the instructions.
