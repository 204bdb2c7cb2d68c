template schedule_eic_page1 sections 1
# Schedule EIC page 1, the qualifying children and the health insurance, from the
# stored "W030" instance. The routine puts the years of birth at w 0..1 and w 4..5,
# the student and disabled marks at w 2, 3, 6, 7 and the mark of a child born in 1991
# whose care takes the Form 2441 credit at w 8. Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Schedule EIC               Earned Income Credit                       1991
|(Form 1040)      Attach to Form 1040.  See the instructions.
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|1 Information about your qualifying child or children
|(a) Child's name          (b) Year (c) Stu- (d) Dis- (e) Social   (f) Rela- (g)
|                          of birth  dent    abled    security no. tionship  Mos.
|________________________  19__    _       _      ___________  ________  __
  f 20 width=24
  w 0
  w 2
  w 3
  f 47
  f 58 width=8
  F 1 months
|________________________  19__    _       _      ___________  ________  __
  f 70 width=24
  w 4
  w 6
  w 7
  f 97
  f 108 width=8
  F 2
|
|A child born in 1991 whose care gives the credit of Form 2441 (then no
|extra credit for a child born in 1991) ..............................  _
  w 8
|
|2 Health insurance for the qualifying children: the insurers
|  ___________________________________
  f 190
|  ___________________________________
  f 225
|
|3 Nontaxable earned income
|  ___________________________________
  f 120
|  ___________________________________
  f 155
