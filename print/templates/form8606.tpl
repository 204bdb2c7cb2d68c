template form8606 sections 1
# Form 8606 of one person (the owner of the instance): nondeductible IRA contributions,
# the basis in the IRAs and the taxable part of the IRA distributions. Whole dollars from
# the screen buffer; line 10 in hundredths. The print routine puts 60 underscores at
# w 50, the signature line of a form filed by itself. Format: docs/templates.md.
picture money "##,###,##0.-"
picture ratio "##0.00"

section 0 page
|Form 8606             Nondeductible IRA Contributions,                      1991
|                      IRA Basis, and Nontaxable IRA Distributions
|                      Attach to Form 1040.
|Name (a separate Form 8606 for each spouse)                  Social security no.
|_______________________________________________________        ___________
  n 21
  n 10
|
| 1 Total value of all your IRAs as of 12/31/91 .............    1 ____________
  F 10 money
| 2 Nondeductible IRA contributions for 1991 (IRA worksheet)     2 ____________
  F 11
| 3 Total IRA basis for 1990 and earlier years ..............    3 ____________
  F 12
| 4 Add lines 2 and 3 .......................................    4 ____________
  F 13 zero
| 5 Contributions on line 2 made 1/1/92 through 4/15/92 .....    5 ____________
  F 14
| 6 Subtract line 5 from line 4 .............................    6 ____________
  F 15
|
|   Complete lines 7 through 14 only if you received IRA distributions in 1991.
|   Line 1 amount ..............................   ____________
  F 20
|   Outstanding rollovers ......................   ____________
  F 21
| 7 Add the two amounts above ...............................    7 ____________
  F 22
|   IRA distributions received in 1991 .........   ____________
  F 40
|   Less the amount rolled over ................   ____________
  F 41
| 8 Distributions less the amount rolled over ...............    8 ____________
  F 23
| 9 Add lines 7 and 8 .......................................    9 ____________
  F 24
|10 Divide line 6 by line 9 (not more than 1.00) ............   10       ______
  F 25 ratio
|11 Nontaxable distributions: line 8 times line 10 ..........   11 ____________
  F 16 money
|12 Subtract line 11 from line 6: basis as of 12/31/91 ......   12 ____________
  F 17
|13 Line 5 amount ...........................................   13 ____________
  F 18
|14 Total IRA basis for 1991 and earlier years: add 12, 13 ..   14 ____________
  F 19
|
|Total IRA distributions: enter on Form 1040, line 16a ......  16a ____________
  F 42
|Taxable distributions: line 8 less line 11, line 16b .......  16b ____________
  F 30 zero
|
|Complete only if you are filing this form by itself, not with your tax return:
|Signature ____________________________________________________________  Date
  w 50
