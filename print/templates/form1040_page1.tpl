template form1040_page1 sections 1
# Form 1040 page 1: label area, presidential election campaign fund, filing status,
# exemptions with the dependents, income (lines 7 to 23), adjustments and AGI (24 to 31).
# Every printed line is one line of the form at 6 lines an inch and every column one
# character at 10 an inch, so the IRS version puts each value in its box of the form; the
# graphic form is drawn behind exactly this grid (docs/form1040_print.md lists it). Amounts
# are whole dollars in the dollars column of each box; the cents column stays blank.
# Values stay within columns 0..72. Format: docs/templates.md.
picture money "#,###,###,###-"
picture count "###"

section 0 page
|Form 1040  U.S. Individual Income Tax Return  1991          Page 1
|Label       Your first name and initial, last name         Your SSN
|            ________________________________________       ___________
  a 330 width=40
  a 190 width=11
|            Joint return: spouse's first name, last name   Spouse's SSN
|            ________________________________________       ___________
  w 48 width=40
  w 88 width=11
|            Home address (number and street)
|            _____________________________________________
  a 75 width=45
|            City, town or post office, state and ZIP code
|            ___________________________________
  a 155 width=35
|
|Campaign    Do you want $1 to go to this fund? ........... Yes _  No _
  w 0 width=1
  w 1 width=1
|Fund        Joint return: does your spouse want $1 to go?  Yes _  No _
  w 2 width=1
  w 3 width=1
|
|Filing    1 _ Single
  w 4 width=1
|Status    2 _ Married filing joint return (even if only one had income)
  w 5 width=1
|          3 _ Married filing separate; spouse's name _________________
  w 6 width=1
  w 100 width=17
|          4 _ Head of household; child  ______________________________
  w 7 width=1
  w 120 width=30
|          5 _ Qualifying widow(er); year spouse died 19__
  w 8 width=1
  w 9 width=2
|
|Exemp-   6a _ Yourself (not if another can claim you)           6a,b ___
  w 11 width=1
  F 51 count
|tions     b _ Spouse
  w 12 width=1
|          c Dependents:  name      <1  SSN         Relation    Mo
|            ________________________ _ ___________ ____________ __   ___
  f 100 width=24
  w 13 width=1
  f 125 width=11
  f 136 width=12
  f 148 width=2
  F 52
|            ________________________ _ ___________ ____________ __
  f 150 width=24
  w 14 width=1
  f 175 width=11
  f 186 width=12
  f 198 width=2
|            ________________________ _ ___________ ____________ __   ___
  f 200 width=24
  w 15 width=1
  f 225 width=11
  f 236 width=12
  f 248 width=2
  F 53
|            ________________________ _ ___________ ____________ __
  f 250 width=24
  w 16 width=1
  f 275 width=11
  f 286 width=12
  f 298 width=2
|            ________________________ _ ___________ ____________ __   ___
  f 300 width=24
  w 17 width=1
  f 325 width=11
  f 336 width=12
  f 348 width=2
  F 54
|            ________________________ _ ___________ ____________ __
  f 350 width=24
  w 18 width=1
  f 375 width=11
  f 386 width=12
  f 398 width=2
|          d _ Child claimed under a pre-1985 agreement
  w 19 width=1
|          e Total exemptions; 6c counts: home, away, other .... 6e   ___
  F 59
|
|Income    7 Wages, salaries, tips (W-2) ...........___  7  ______________
  w 20 width=3
  F 1 money
|         8a Taxable interest income ................... 8a ______________
  F 2
|          b Tax-exempt interest .... 8b ______________
  F 17
|          9 Dividend income ........................... 9  ______________
  F 3
|         10 Taxable refunds of state/local income taxes 10 ______________
  F 4
|         11 Alimony received .......................... 11 ______________
  F 5
|         12 Business income or (loss) (Schedule C) .... 12 ______________
  F 6
|         13 Capital gain or (loss) (Schedule D) ....... 13 ______________
  F 7
|         14 Capital gain distributions not on line 13 . 14 ______________
  F 16
|         15 Other gains or (losses) (Form 4797) ....... 15 ______________
  F 8
|        16a Total IRA distributions  16a______________  16b______________
  F 60
  F 61
|        17a Pensions and annuities . 17a______________  17b______________
  F 18
  F 9
|         18 Rents, royalties, partnerships (Schedule E) 18 ______________
  F 10
|         19 Farm income or (loss) (Schedule F) ........ 19 ______________
  F 11
|         20 Unemployment compensation ................. 20 ______________
  F 12
|        21a Social sec. benefits .._ 21a______________  21b______________
  w 23 width=1
  F 19
  F 13
|         22 Other income: _____________________ ....... 22 ______________
  f 35 width=21
  F 14
|         23 Total income (add lines 7 through 22) ..... 23 ______________
  F 20
|
|Adjust- 24a Your IRA deduction ..... 24a______________
  F 23 money
|ments     b Spouse's IRA deduction . 24b______________
  F 24
|         25 One-half of SE tax ..... 25 ______________
  F 42
|         26 SE health insurance .... 26 ______________
  F 25
|         27 Keogh and SEP deduction  27 ______________
  F 26
|         28 Early withdrawal penalty 28 ______________
  F 27
|         29 Alimony paid ___________ 29 ______________
  f 72 width=11
  F 28
|         30 Total adjustments _______________ ......... 30 ______________
  f 84 width=15
  F 30
|AGI      31 Adjusted gross income (line 23 less 30) ... 31 ______________
  F 31
