template schedule_eic_page2 sections 1
# Schedule EIC page 2, the earned income credit worksheet, from the stored "W030"
# instance (whole dollars). The routine puts the taxable scholarships, "SCH" and the
# amount, at the end of w 20..32 (a fill without them). Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Schedule EIC (Form 1040) 1991                                     Page 2
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|Earned Income Credit Worksheet
|Answers: 1 earned income under $21,250 _   2 AGI under $21,250 _
  f 0
  f 1
|  3 not married filing separately _   4 qualifying child _
  f 2
  f 3
|  5 not filing Form 2555 _
  f 4
| 4 Form 1040, line 7, less taxable scholarships _____________    4 ____________
  w 20 width=13
  F 12 money
| 5 Nontaxable earned income ............................    5 ____________
  F 6
| 6 Net earnings from self-employment ...................    6 ____________
  F 14
| 7 Earned income: add lines 4, 5 and 6 .................    7 ____________
  F 15 zero
| 8 Basic credit from the table for line 7 ..............    8 ____________
  F 17
| 9 Adjusted gross income (Form 1040, line 31) ..........    9 ____________
  F 16 zero
|10 Basic credit from the table for line 9 ..............   10 ____________
  F 18
|11 Basic credit ........................................   11 ____________
  F 19 zero
|12 Health insurance premiums paid for the children .....   12 ____________
  F 7
|13 Health insurance credit from the table for line 7 ...   13 ____________
  F 26
|14 The smaller of line 12 or line 13 ...................   14 ____________
  F 27
|15 Health insurance credit from the table for line 9 ...   15 ____________
  F 28
|16 Health insurance credit .............................   16 ____________
  F 29 zero
|17 Extra credit from the table for line 7 ..............   17 ____________
  F 37
|18 Extra credit from the table for line 9 ..............   18 ____________
  F 38
|19 Extra credit for a child born in 1991 ...............   19 ____________
  F 39 zero
|20 Earned income credit: add lines 11, 16 and 19 .......   20 ____________
  F 40 zero
|   (Form 1040, line 56)
