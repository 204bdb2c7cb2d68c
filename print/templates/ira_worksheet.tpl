template ira_worksheet sections 3
# The IRA deduction worksheets of screens WI, WI1, WI2 and WI2N: section 0 the common part
# (the answers as YES/NO words at w 0, w 3 and w 6, contributions, compensation and the
# results of both spouses), section 1 worksheet 1 (the whole limit), section 2 worksheet
# 2 (the limit reduced over the phase-out range) with the lines of the non-working
# spouse. The taxpayer's amount of a line is in slot n, the spouse's in slot 30 + n.
# Format: docs/templates.md.
picture money "##,###,##0.-"
picture count "#0"

section 0 common
|IRA DEDUCTION WORKSHEET                                                     1991
|For Form 1040, lines 24a and 24b
|_______________________________________________________ SSN ___________
  n 21
  n 10
|
|Covered by a retirement plan at work (you or spouse) ..........            ___
  w 0
|IRA for a spouse who had no compensation (joint return) .......            ___
  w 3
|Married filing separately, lived apart all year ...............            ___
  w 6
|
|                                                           You          Spouse
|IRA contributions made in 1991 for 1991 .......   ____________    ____________
  F 1 money
  F 31
|Contributions made 1/1/92 to 4/15/92 for 1991 .   ____________    ____________
  F 11
  F 41
|Contributions, at most $2,000 .................   ____________    ____________
  F 2
  F 32
|Wages and self-employment earnings ............   ____________    ____________
  F 3
  F 33
|Other compensation (alimony and the like) .....   ____________    ____________
  F 4
  F 34
|Compensation ..................................   ____________    ____________
  F 5
  F 35
|Contributions, at most the compensation .......   ____________    ____________
  F 10
  F 40
|Contributions chosen to be nondeductible ......   ____________    ____________
  F 7
  F 37
|Modified adjusted gross income ................   ____________
  F 60 zero
|Worksheet used (1, 2; 0 = no deduction allowed)             __
  F 0 count zero
|Deduction limit taken .........................   ____________    ____________
  F 6 money
  F 36
|IRA deduction: Form 1040, lines 24a and 24b ...   ____________    ____________
  F 8 zero
  F 38 zero
|Nondeductible contributions (Form 8606, line 2)   ____________    ____________
  F 9 zero
  F 39 zero
section 1 worksheet_1
|
|IRA DEDUCTION WORKSHEET 1: not covered, or income at most the start of the
|phase-out range
|                                                           You          Spouse
| 1 Contributions, at most $2,000 ..............   ____________    ____________
  F 12 money
  F 42
| 2 Compensation ...............................   ____________    ____________
  F 13
  F 43
| 3 Line 1 or line 2, whichever is smaller .....   ____________    ____________
  F 14
  F 44
|   Contributions chosen to be nondeductible ...   ____________    ____________
  F 7
  F 37
| 4 IRA deduction: line 3 less the nondeductible   ____________    ____________
  F 15 zero
  F 45 zero
|
|Spousal IRA (joint return, spouse with no compensation)
| 5 Your compensation, at most $2,250 ..........   ____________
  F 62 money
| 6 Your line 3 ................................   ____________
  F 63
| 7 Line 5 less line 6 .........................   ____________
  F 64
| 8 Spouse's contributions, at most $2,000 .....   ____________
  F 65
| 9 Line 7 or line 8, whichever is smaller .....   ____________
  F 66
|10 Spouse's IRA deduction: line 9 less the ....   ____________
  F 67
|   spouse's contributions chosen nondeductible
section 2 worksheet_2
|
|IRA DEDUCTION WORKSHEET 2: covered, income in the phase-out range
|                                                           You          Spouse
| 1 End of the phase-out range .................   ____________    ____________
  F 17 money zero
  F 47 zero
| 2 Total income: Form 1040, line 23 ...........   ____________    ____________
  F 18 zero
  F 48 zero
| 3 Adjustments other than the IRA deductions ..   ____________    ____________
  F 19
  F 49
| 4 Modified AGI: line 2 less line 3 ...........   ____________    ____________
  F 20 zero
  F 50 zero
| 5 Line 1 less line 4 .........................   ____________    ____________
  F 21 zero
  F 51 zero
| 6 20% of line 5, up to $10s, at least $200 ...   ____________    ____________
  F 22 zero
  F 52 zero
| 7 Compensation ...............................   ____________    ____________
  F 23
  F 53
| 8 Contributions, at most $2,000 ..............   ____________    ____________
  F 24
  F 54
| 9 Smallest of lines 6, 7 and 8 ...............   ____________    ____________
  F 25 zero
  F 55 zero
|   Contributions chosen to be nondeductible ...   ____________    ____________
  F 7
  F 37
|10 IRA deduction: line 9 less the nondeductible   ____________    ____________
  F 26 zero
  F 56 zero
|11 Nondeductible: line 7 or 8 (smaller) less 10   ____________    ____________
  F 27 zero
  F 57 zero
|
|Spousal IRA (joint return, spouse with no compensation)
|12 Your compensation, at most $2,250 ..........   ____________
  F 70 money
|13 Your lines 10 and 11 .......................   ____________
  F 71
|14 Line 12 less line 13 (0 if less) ...........   ____________
  F 72
|15 Spouse's contributions, at most line 14 ....   ____________
  F 73
|16 22.5% of line 5, up to $10s, at least $200 .   ____________
  F 74
|17 Your line 10 ...............................   ____________
  F 75
|18 Line 16 less line 17 (0 if less) ...........   ____________
  F 76
|19 Line 15 or line 18, whichever is smaller ...   ____________
  F 77
|20 Smallest of line 19 and your lines 6 and 7 .   ____________
  F 78
|   Spouse's contributions chosen nondeductible    ____________
  F 37
|21 Spouse's IRA deduction: line 20 less those .   ____________
  F 79
|22 Spouse's nondeductible: line 15 less line 21   ____________
  F 80
