template w2_worksheet sections 4
# The W-2 worksheet: every stored W-2 form of the return, two to a page, and the
# totals of all of them per owner. A W-2 block prints from the screen buffer (amounts
# in cents), its letter and owner from w 0 and w 1; the totals print from the "W012"
# totals in the screen buffer (whole dollars). Format: docs/templates.md.
picture cents "##,###,##0.00-"
picture dollars "##,###,##0.-"

section 0 heading
|W-2 WORKSHEET                                                         1991
|Wage and tax statements of the return
|
|Name(s) as shown on Form 1040                          Social security no.
|_______________________________________________________   ___________
  n 21
  n 10

section 1 w2_form
|
|--------------------------------------------------------------------------
|W-2 form _   Owner _  (T taxpayer, S spouse)    Employee's SSN ___________
  w 0
  w 1
  f 29
|Employer's identification number __________     Control number __________
  f 2
  f 185
|Employer's name     ___________________________________
  f 40
|Address             ___________________________________
  f 75
|City, state, ZIP    ___________________________________
  f 110
|
|Wages, tips, other compensation ..........................  ______________
  F 12 cents
|Federal income tax withheld ..............................  ______________
  F 11
|Social security wages ....................................  ______________
  F 5
|Social security tax withheld .............................  ______________
  F 1
|Medicare wages and tips ..................................  ______________
  F 16
|Medicare tax withheld ....................................  ______________
  F 3
|Social security tips .....................................  ______________
  F 6
|Advance earned income credit payment .....................  ______________
  F 10
|Church employee income ...................................  ______________
  F 13
|State __________   Employer's state ID number _______________
  f 160
  f 145
|  State income tax withheld ..............................  ______________
  F 18
|Locality _______________
  f 170
|  Local income tax withheld ..............................  ______________
  F 19

section 2 totals
|
|==========================================================================
|Totals of all W-2 forms (dollars)      Taxpayer       Spouse        Total
|
|W-2 wages ......................... ____________ ____________ ____________
  F 50 dollars
  F 80
  F 20
|Excess reimbursements (Form 2106) . ____________ ____________ ____________
  F 51
  F 81
  F 21
|Unreported tips (Form 4137) ....... ____________ ____________ ____________
  F 52
  F 82
  F 22
|Wages for Form 1040, line 7 ....... ____________ ____________ ____________
  F 42 zero
  F 72 zero
  F 12 zero
|
|Federal income tax withheld ....... ____________ ____________ ____________
  F 41
  F 71
  F 11
|Advance earned income credit ...... ____________ ____________ ____________
  F 40
  F 70
  F 10
|State income tax withheld ......... ____________ ____________ ____________
  F 48
  F 78
  F 18
|Local income tax withheld ......... ____________ ____________ ____________
  F 49
  F 79
  F 19
|
|Church employee income ............ ____________ ____________ ____________
  F 43
  F 73
  F 13
|Social security tax withheld ...... ____________ ____________ ____________
  F 44
  F 74
  F 14
|Social security wages and tips .... ____________ ____________ ____________
  F 45
  F 75
  F 15
|Medicare wages and tips ........... ____________ ____________ ____________
  F 46
  F 76
  F 16
|Medicare tax withheld ............. ____________ ____________ ____________
  F 47
  F 77
  F 17
|
|Social security and Medicare tax withheld beyond the 1991 maxima,
|  for Form 1040, line 58 .......... ____________ ____________ ____________
  F 69
  F 99
  F 39

# Nothing follows a block or the totals on their page: the routine asks for this
# section before every page eject and at the end.
section 3 end
