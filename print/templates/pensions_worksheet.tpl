template pensions_worksheet sections 1
# The pension and annuity worksheet: the simplified general rule for the three annuities
# of screen WP, the totals of Form 1040 lines 17a and 17b with the other pensions of screen
# WP2. The print routine puts the YES/NO words of the three "not limited" answers at w 0,
# w 3 and w 6. Format: docs/templates.md.
picture money "##,###,##0.-"
picture cents "###,##0.00-"
picture count "##0"

section 0 page
|PENSION AND ANNUITY WORKSHEET       Simplified General Rule                 1991
|For Form 1040, lines 17a and 17b
|_______________________________________________________ SSN ___________
  n 21
  n 10
|
|                                         Annuity 1     Annuity 2     Annuity 3
|    Payer ..........................    __________    __________    __________
  f 20
  f 30
  f 40
| 1 Pension or annuity received .....  ____________  ____________  ____________
  F 0 money
  F 20
  F 40
| 2 Cost (investment in the contract)  ____________  ____________  ____________
  F 1
  F 21
  F 41
| 3 Age at the annuity starting date            ___           ___           ___
  F 2 count
  F 22
  F 42
| 4 Number of months for the age ....           ___           ___           ___
  F 3 count
  F 23
  F 43
| 5 Monthly exclusion: 2 / 4 ........   ___________   ___________   ___________
  F 4 cents
  F 24
  F 44
| 6 Number of payments in 1991 ......           ___           ___           ___
  F 5 count
  F 25
  F 45
| 7 Exclusion for 1991: line 5 x 6 ..  ____________  ____________  ____________
  F 6 money
  F 26
  F 46
| 8 Cost excluded in earlier years ..  ____________  ____________  ____________
  F 7
  F 27
  F 47
|   Annuity began before 1987 .......           ___           ___           ___
  w 0
  w 3
  w 6
| 9 Cost not yet excluded: 2 less 8 .  ____________  ____________  ____________
  F 8
  F 28
  F 48
|10 Exclusion: line 7, at most line 9  ____________  ____________  ____________
  F 9 zero
  F 29 zero
  F 49 zero
|11 Taxable amount: line 1 less 10 ..  ____________  ____________  ____________
  F 10 zero
  F 30 zero
  F 50 zero
|
|Form 1040, line 17a: pensions and annuities received
|   Received on the three annuities above ......................   ____________
  F 60 money zero
|   __________________________________________________   .......   ____________
  f 100
  F 61
|   __________________________________________________   .......   ____________
  f 150
  F 62
|   Total pensions and annuities: line 17a .....................   ____________
  F 69 zero
|
|Form 1040, line 17b: taxable amount
|   Taxable amounts of the three annuities above ...............   ____________
  F 70 money zero
|   __________________________________________________   .......   ____________
  f 200
  F 71
|   __________________________________________________   .......   ____________
  f 250
  F 72
|   Total taxable pensions and annuities: line 17b .............   ____________
  F 79 zero
