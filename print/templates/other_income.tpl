template other_income sections 1
# The other income worksheet: the described amounts of Form 1040, line 22, printed
# when they do not fit on the line itself (the form then says SCHEDULE ATTACHED).
# Amounts in cents from the screen buffer, the total in whole dollars.
# Format: docs/templates.md.
picture cents "##,###,##0.00-"
picture dollars "##,###,##0.-"

section 0 page
|OTHER INCOME WORKSHEET                                                1991
|Statement for Form 1040, line 22
|
|Name(s) as shown on Form 1040                          Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|Kind of income                                              Amount
|
|1  ______________________________ ......................... ______________
  f 30
  F 0 cents
|2  ______________________________ ......................... ______________
  f 60
  F 1
|3  ______________________________ ......................... ______________
  f 90
  F 2
|4  ______________________________ ......................... ______________
  f 120
  F 3
|5  ______________________________ ......................... ______________
  f 150
  F 4
|6  ______________________________ ......................... ______________
  f 180
  F 5
|7  ______________________________ ......................... ______________
  f 210
  F 6
|8  ______________________________ ......................... ______________
  f 240
  F 7
|
|Other income, whole dollars: to Form 1040, line 22 ........ ____________
  F 15 dollars zero
