template schedule_a sections 3
# Schedule A, itemized deductions: every line of the stored "A010" instance from the screen
# buffer (whole dollars). Section 1 is the line of a handicapped employee's expenses of
# Form 2106, printed only when there are any. Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|SCHEDULE A              Itemized Deductions                             1991
|(Form 1040)    Attach to Form 1040.  See Instructions for Schedules A and B.
|
|_______________________________________________________   ___________
  n 21
  n 10
|
|Medical and Dental Expenses
|1  Medical and dental expenses .........................   1 ____________
  F 5 money
|2  Adjusted gross income, Form 1040, line 31 ...........   2 ____________
  F 0
|3  Line 2 times 7.5 % (.075) ...........................   3 ____________
  F 6
|4  Line 1 less line 3, not below zero ..................   4 ____________
  F 7 zero
|Taxes You Paid
|5  State and local income taxes ........................   5 ____________
  F 8
|6  Real estate taxes ...................................   6 ____________
  F 9
|7  Other taxes: ____________________________ ...........   7 ____________
  f 140
  F 10
|8  Lines 5 through 7 ...................................   8 ____________
  F 11 zero
|Interest You Paid
|9a Home mortgage interest and points on Form 1098 ......  9a ____________
  F 14
|9b Other home mortgage interest ........................  9b ____________
  F 15
|   ___________________________________
  f 510
|   ___________________________________  ___________________________________
  f 170
  f 205
|10 Points not reported on Form 1098 ....................  10 ____________
  F 16
|11 Investment interest .................................  11 ____________
  F 17
|12 Lines 9a through 11 .................................  12 ____________
  F 20 zero
|Gifts to Charity
|13 Contributions by cash or check ......................  13 ____________
  F 24
|14 Other than by cash or check (over $500: Form 8283) ..  14 ____________
  F 25
|15 Carryover from prior year ...........................  15 ____________
  F 26
|16 Lines 13 through 15 .................................  16 ____________
  F 32 zero
|Casualty and Theft Losses
|17 Casualty or theft loss(es) (Form 4684) ..............  17 ____________
  F 35
|Moving Expenses
|18 Moving expenses (Form 3903) .........................  18 ____________
  F 36
|Job Expenses and Most Other Miscellaneous Deductions
|19 Unreimbursed employee expenses (Form 2106) ..........  19 ____________
  F 51
|   ______________________________ ..................... 19 ____________
  f 360
  F 52
|   ______________________________ ..................... 19 ____________
  f 390
  F 53
|   Line 19 .......................................... 19 ____________
  F 33
|20 ______________________________ ..................... 20 ____________
  f 420
  F 54
|   ______________________________ ..................... 20 ____________
  f 450
  F 55
|   Line 20 .......................................... 20 ____________
  F 34
|21 Lines 19 and 20 .....................................  21 ____________
  F 39
|22 Adjusted gross income, Form 1040, line 31 ...........  22 ____________
  F 0
|23 Line 22 times 2 % (.02) .............................  23 ____________
  F 40
|24 Line 21 less line 23, not below zero ................  24 ____________
  F 41 zero
|Other Miscellaneous Deductions

section 1 handicapped
|25 Handicapped employee's expenses (Form 2106) .........  25 ____________
  F 42 money

section 2 rest
|25 ______________________________ ..................... 25 ____________
  f 480
  F 43 money
|25 Gambling losses, up to the winnings .................  25 ____________
  F 44
|25 Line 25 .............................................  25 ____________
  F 47
|Total Itemized Deductions
|26 Lines 4 through 25, after the limitation worksheet ..  26 ____________
  F 50 zero
|   (AGI over $100,000, $50,000 married filing separately: limited by 3 % of the
|   excess, at most 80 % of the deductions other than medical, investment
|   interest, casualty and gambling losses; limitation ____________)
  F 109 money
