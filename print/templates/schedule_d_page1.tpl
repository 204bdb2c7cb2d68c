template schedule_d_page1 sections 2
# Schedule D page 1: Part I from the short-term part ("D010") and Part II from
# the long-term part ("D020"), each in the screen buffer when its section prints.
# Columns of 11 cells: amounts up to 99,999,999, losses in parentheses.
# Format: docs/templates.md.
picture money "#,###,###,##0.-"
picture col "##,###,##0-"

section 0 short_term
|SCHEDULE D (Form 1040)      Capital Gains and Losses                      1991
|                        Attach to Form 1040.  See Instructions.
|
|Name(s) shown on Form 1040                             Social security no.
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part I   Short-Term Capital Gains and Losses--Assets Held One Year or Less
|(a) Kind of  (b) Date (c) Date (d) Sales   (e) Cost or (f) LOSS    (g) GAIN
|property     acquired sold     price       other basis (e) - (d)   (d) - (e)
| 1a Stocks, bonds, real estate reported on Form 1099-B or 1099-S
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 20
  f 32
  f 40
  F 1 col
  F 11
  F 21
  F 31
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 48
  f 60
  f 68
  F 2
  F 12
  F 22
  F 32
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 76
  f 88
  f 96
  F 3
  F 13
  F 23
  F 33
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 104
  f 116
  f 124
  F 4
  F 14
  F 24
  F 34
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 132
  f 144
  f 152
  F 5
  F 15
  F 25
  F 35
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 160
  f 172
  f 180
  F 6
  F 16
  F 26
  F 36
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 188
  f 200
  f 208
  F 7
  F 17
  F 27
  F 37
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 216
  f 228
  f 236
  F 8
  F 18
  F 28
  F 38
| 1b From Schedule D-1          ___________             ___________ ___________
  F 9
  F 29
  F 39
| 1c Total of column (d)        ___________
  F 68
| 1d Other transactions
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 244
  f 256
  f 264
  F 40
  F 45
  F 50
  F 70
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 272
  f 284
  f 292
  F 41
  F 46
  F 51
  F 71
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 300
  f 312
  f 320
  F 42
  F 47
  F 52
  F 72
| 2 Gain from Form 2119                                             ___________
  F 55
| 3 Installment sales (Form 6252)                                    ___________
  F 56
| 4 Partnerships, S corps, trusts                        ___________ ___________
  F 65
  F 57
| 5 Capital loss carryover 1990                         ___________
  F 60
| 6 Add the lines, (f) and (g)                          ___________ ___________
  F 62
  F 63
| 7 Net short-term gain or (loss)                                    ___________
  F 64 zero
|
section 1 long_term
|Part II  Long-Term Capital Gains and Losses--Assets Held More Than One Year
|(a) Kind of  (b) Date (c) Date (d) Sales   (e) Cost or (f) LOSS    (g) GAIN
|property     acquired sold     price       other basis (e) - (d)   (d) - (e)
| 8a Stocks, bonds, real estate reported on Form 1099-B or 1099-S
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 20
  f 32
  f 40
  F 1 col
  F 11
  F 21
  F 31
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 48
  f 60
  f 68
  F 2
  F 12
  F 22
  F 32
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 76
  f 88
  f 96
  F 3
  F 13
  F 23
  F 33
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 104
  f 116
  f 124
  F 4
  F 14
  F 24
  F 34
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 132
  f 144
  f 152
  F 5
  F 15
  F 25
  F 35
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 160
  f 172
  f 180
  F 6
  F 16
  F 26
  F 36
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 188
  f 200
  f 208
  F 7
  F 17
  F 27
  F 37
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 216
  f 228
  f 236
  F 8
  F 18
  F 28
  F 38
| 8b From Schedule D-1          ___________             ___________ ___________
  F 9
  F 29
  F 39
| 8c Total of column (d)        ___________
  F 68
| 8d Other transactions
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 244
  f 256
  f 264
  F 40
  F 45
  F 50
  F 70
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 272
  f 284
  f 292
  F 41
  F 46
  F 51
  F 71
|____________ ________ ________ ___________ ___________ ___________ ___________
  f 300
  f 312
  f 320
  F 42
  F 47
  F 52
  F 72
| 9 Gain from Form 2119                                             ___________
  F 55
|10 Installment sales (Form 6252)                                    ___________
  F 56
|11 Partnerships, S corps, trusts                        ___________ ___________
  F 65
  F 57
|12 Capital gain distributions                                      ___________
  F 58
|13 Gain from Form 4797                                             ___________
  F 59
|14 Capital loss carryover 1990                         ___________
  F 60
|15 Add the lines, (f) and (g)                          ___________ ___________
  F 62
  F 63
|16 Net long-term gain or (loss)                                    ___________
  F 64 zero
