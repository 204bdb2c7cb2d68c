template form2210_page2 sections 8
# Form 2210 page 2, Part IV, the regular method, from the "2210A" instance the routine
# computed again: Section A, the underpayment by due date (line 22 holds the estimated tax
# and the withholding of each column, added by the routine; w 0 the box of the annualized
# installments), and Section B, the penalty piece by piece: each days line is the work
# text w 30..77 (one cell of 11 characters every 12 for the columns), each amounts line
# the work numbers W 10..13; w 100..125 the amount waived or a fill. Format:
# docs/templates.md.
picture col "##,###,##0-"
picture money "##,###,##0.-"

section 0 heading
|Form 2210 (1991)                                                          Page 2
|Name(s) shown on tax return                              Identifying number
|_______________________________________________________   ___________
  n 21
  n 10
|
|Part IV  Regular Method
|Section A.--Figure Your Underpayment
|                              (a)         (b)         (c)         (d)
|    Due dates             4/15/91     6/15/91     9/15/91     1/15/92
|21 Required installments
|   _ annualized ...... ___________ ___________ ___________ ___________
  w 0
  F 39 col zero
  F 40 zero
  F 41 zero
  F 42 zero
|22 Estimated tax paid and
|   tax withheld ...... ___________ ___________ ___________ ___________
  F 96 col
  F 97
  F 98
  F 99
|23 Overpayment of line 29,
|   previous column ...             ___________ ___________ ___________
  F 43 col
  F 44
  F 45
|24 Add lines 22 and 23 ...         ___________ ___________ ___________
  F 46 col
  F 47
  F 48
|25 Add lines 27 and 28 of
|   previous column ...             ___________ ___________ ___________
  F 49 col
  F 50
  F 51
|26 Subtract line 25 from
|   line 24 ........... ___________ ___________ ___________ ___________
  F 52 col
  F 53
  F 54
  F 55
|27 If line 26 is zero,
|   line 25 less 24 ...             ___________ ___________ ___________
  F 57 col
  F 58
  F 59
|28 Underpayment ...... ___________ ___________ ___________ ___________
  F 60 col
  F 61
  F 62
  F 63
|29 Overpayment ....... ___________ ___________ ___________ ___________
  F 64 col
  F 65
  F 66
  F 67
|
|Section B.--Figure the Penalty
|Rate Period 1: April 16, 1991 - December 31, 1991 (10 %)
|30 Number of days from the due date or the last payment to the date paid or
|   12/31/91 .......... ___________ ___________ ___________ ___________
  w 30 width=11
  w 42 width=11
  w 54 width=11
  w 66 width=11
section 1 period1_amounts
|31 Days x .10 x underpayment / 365
|                       ___________ ___________ ___________ ___________
  W 10 col
  W 11
  W 12
  W 13
section 2 period2_days
|Rate Period 2: January 1, 1992 - April 15, 1992 (9 %)
|32 Number of days from 12/31/91 or the due date to the date paid or
|   4/15/92 ........... ___________ ___________ ___________ ___________
  w 30 width=11
  w 42 width=11
  w 54 width=11
  w 66 width=11
section 3 period2_amounts
|33 Days x .09 x underpayment / 366
|                       ___________ ___________ ___________ ___________
  W 10 col
  W 11
  W 12
  W 13
section 4 penalty
|
|34 PENALTY.  Add all amounts on lines 31 and 33
|   __________________________ Enter here and on Form 1040, line 65 ____________
  w 100
  F 91 money zero
section 5 more_days
|                       ___________ ___________ ___________ ___________
  w 30 width=11
  w 42 width=11
  w 54 width=11
  w 66 width=11
section 6 more_amounts
|                       ___________ ___________ ___________ ___________
  W 10 col
  W 11
  W 12
  W 13
section 7 end
