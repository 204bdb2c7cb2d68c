template schedule_se sections 1
# Schedule SE (long schedule) of one person (the job's letter, T or S): Part I, the
# self-employment tax, and Part II, the optional methods. The print routine puts the
# Form 4361 mark at w 0. Format: docs/templates.md.
picture money "#,###,###,##0.-"

section 0 page
|SCHEDULE SE              Social Security Self-Employment Tax                1991
|(Form 1040)             Attach to Form 1040.  See the instructions.
|Name of person with self-employment income                 Social security no.
|_______________________________________________________    ___________
  n 21
  n 10
|Minister, member of a religious order or Christian Science practitioner who
|filed Form 4361, with $400 or more of other net earnings: check here .....  _
  w 0
|
|Part I   Self-Employment Tax
| 1 Net farm profit or (loss): Schedule F, farm partnerships    1 _______________
  F 30 money
| 2 Net profit or (loss): Schedule C and other partnerships .   2 _______________
  F 31
| 3 Combine lines 1 and 2 ...................................   3 _______________
  F 32 zero
|4a Line 3 times .9235 if more than zero, else line 3 .......  4a _______________
  F 33 zero
|4b Optional methods: the total of lines 17 and 19 ..........  4b _______________
  F 34
|4c Combine lines 4a and 4b (-0- if less than $400) .........  4c _______________
  F 35 zero
|5a Church employee income from Form W-2 ....................  5a _______________
  F 71
|5b Line 5a times .9235 (-0- if less than $100) .............  5b _______________
  F 72
| 6 Net earnings from self-employment: add lines 4c and 5b ..   6 _______________
  F 60 zero
| 7 Maximum subject to social security tax for 1991 .........   7 _______________
  F 61 zero
|8a Social security wages, tips, railroad retirement tier 1 .  8a _______________
  F 73
|8b Tips subject to social security tax (Form 4137) .........  8b _______________
  F 74
|8c Add lines 8a and 8b .....................................  8c _______________
  F 62
| 9 Subtract line 8c from line 7 (-0- if zero or less) ......   9 _______________
  F 63 zero
|10 Multiply the smaller of line 6 or line 9 by .124 ........  10 _______________
  F 64 zero
|11 Maximum subject to Medicare tax for 1991 ................  11 _______________
  F 65 zero
|12a Medicare wages and tips, railroad retirement (tier 1) .. 12a _______________
  F 75
|12b Unreported tips subject to Medicare tax (Form 4137) .... 12b _______________
  F 76
|12c Add lines 12a and 12b .................................. 12c _______________
  F 66
|13 Subtract line 12c from line 11 (-0- if zero or less) ....  13 _______________
  F 67 zero
|14 Multiply the smaller of line 6 or line 13 by .029 .......  14 _______________
  F 68 zero
|15 Self-employment tax: add lines 10 and 14 ................  15 _______________
  F 70 zero
|   Enter here and on Form 1040, line 47.  One-half of line 15 is deducted on
|   Form 1040, line 25.
|
|Part II  Optional Methods to Figure Net Earnings
|Farm method allowed ___   gross farm income ...................  _______________
  f 5
  F 6
|Nonfarm method allowed ___   gross nonfarm income .............  _______________
  f 8
  F 7
|16 Maximum income for optional methods .....................  16 _______________
  F 10
|17 Farm method: 2/3 of gross farm income, at most $1,600 ...  17 _______________
  F 11
|18 Subtract line 17 from line 16 ...........................  18 _______________
  F 12
|19 Nonfarm method: 2/3 of gross nonfarm income, at most 18 .  19 _______________
  F 13
