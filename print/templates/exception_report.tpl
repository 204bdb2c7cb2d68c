template exception_report sections 3
# The exception report: the remarks of the last complete calculation of the return,
# one a line, each remark's text in w 10 (72 characters).
# Format: docs/templates.md.

section 0 heading
|EXCEPTION REPORT                                                      1991
|Remarks of the complete calculation of the return
|
|Name(s) as shown on Form 1040                          Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|**************************************************************************
section 1 remark
|  ________________________________________________________________________
  w 10

section 2 end
|**************************************************************************
