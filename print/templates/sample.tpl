template sample sections 3
# A sample page: the heading, lines of Schedule A from the screen buffer, and a block
# of work amounts and texts. The print tests print it as proof and IRS, with and
# without bold data and underlining: it uses every kind of code a page uses.
# Format: docs/templates.md.
picture money "##,###,##0.-"
picture count "###0"

section 0 heading
|_______________________________________________________ SSN ___________
  n 21
  n 10
|

section 1 schedule_a
| 1  Medical and dental expenses.................(1)____________
  F 5 money
| 4  Subtract line 3 from line 1, not less than zero.......(4)____________
  F 7 zero
|    ___________________________________........(9b)____________
  f 205
  F 15

section 2 work
|
|Work amounts *************************************************************
|  Through the picture ........................................____________
  W 0 money
|  Negative, in parentheses ...................................____________
  W 1
|  Zero, printed ..............................................____________
  W 2 zero
|  Zero, left blank ...........................................____________
  W 3
|  Note: ________________________________________  Items: ____
  w 0
  W 4 count
|  Preparer: ______________________________  Number: ____
  d 0 width=30
  D 0 count zero
|  Shared text from offset 100 of the work text: ____________________
  w 100 width=10
  w 110
