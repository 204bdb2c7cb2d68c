template schedule_r_page1 sections 1
# Schedule R page 1, Parts I and II, from the stored "R010" instance. The routine puts
# an "X" at w 0..8 for the box of Part I (slot 1), the Part II check mark at w 9 and
# a line of 44 underscores at w 30..73. Format: docs/templates.md.
picture money "##,###,##0.-"
picture rate "#########.00"
picture count "##########0 "
picture months "#0"

section 0 page
|Schedule R          Credit for the Elderly or the Disabled               1991
|(Form 1040)          Attach to Form 1040.  See separate instructions.
|Name(s) shown on Form 1040                               Social security no.
|_______________________________________________________  ___________
  n 21
  n 10
|
|Part I   Check the box for your filing status and age
|Single, head of household, or qualifying widow(er) with dependent child:
|  1  _  You were 65 or older
  w 0
|  2  _  You were under 65 and retired on permanent and total disability
  w 1
|Married filing a joint return:
|  3  _  Both spouses were 65 or older
  w 2
|  4  _  Both were under 65, and one retired on permanent and total disability
  w 3
|  5  _  Both were under 65, and both retired on permanent and total disability
  w 4
|  6  _  One was 65 or older, the other under 65 and retired on disability
  w 5
|  7  _  One was 65 or older, the other under 65 and not retired on disability
  w 6
|Married filing a separate return, not living with the spouse at all in 1991:
|  8  _  You were 65 or older
  w 7
|  9  _  You were under 65 and retired on permanent and total disability
  w 8
|
|Part II  Statement of Permanent and Total Disability (boxes 2, 4, 5, 6 or 9)
|A physician's statement for this disability was filed for 1983 or an earlier
|year, and the disability kept you from any substantial gainful activity in
|1991: check here .........................................................  _
  w 9
|Disabled person  _______________________________________________________
  f 10
|Date retired on disability   ____________________
  f 70
|
|Physician's statement  ____________________________________________
  w 30
