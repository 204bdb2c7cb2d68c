template form2106_page1 sections 1
# Form 2106 page 1 of one owner (the heading names the person): Part I, expenses and
# reimbursements in column A (other than meals) and column B (meals and entertainment).
# The routine marks w 0 (qualified performing artist) and w 1 (handicapped employee).
# Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Form 2106              Employee Business Expenses                      1991
|                 Attach to Form 1040.  See separate instructions.
|
|_______________________________________________________   ___________
  n 21
  n 10
|Occupation of the expenses: ________________________________________
  f 100
|Qualified performing artist _   Handicapped employee _
  w 0
  w 1
|
|Part I   Employee Business Expenses and Reimbursements
|                                                    Column A      Column B
|                                                   Other than    Meals and
|Step 1  Enter Your Expenses                           meals    entertainment
|1   Vehicle expense (Part II) .................   1 ____________
  F 1 money
|2   Parking fees, tolls, local transportation .   2 ____________
  F 2
|3   Travel away from home overnight ...........   3 ____________
  F 3
|4   Other business expenses ...................   4 ____________
  F 4
|5   Meals and entertainment expenses ..........   5               ____________
  F 5 money
|6   Total expenses ............................   6 ____________  ____________
  F 7 money
  F 6
|Step 2  Enter Amounts Your Employer Gave You
|7   Amounts not reported in box 10 of Form W-2    7 ____________  ____________
  F 13 money
  F 16
|Step 3  Figure Expenses To Deduct on Schedule A
|8   Line 6 less line 7 ........................   8 ____________  ____________
  F 21 money
  F 25
|        Column A less than zero: ____________ is income on Form 1040, line 7
  F 22 money
|9   20 % (.20) of line 8, column B ............   9               ____________
  F 26 money
|10  Line 8 less line 9 ........................  10 ____________  ____________
  F 23 money zero
  F 27 zero
|11  Lines 10 of both columns: Schedule A, line 19 (qualified performing
|    artists: Form 1040, line 30; handicapped employees: Schedule A,
|    line 25)  .................................                   ____________
  F 29 money zero
