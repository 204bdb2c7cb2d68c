template w2_worksheet sections 4
# Placeholder: being written.
section 0
|placeholder 0
section 1
|placeholder 1
section 2
|placeholder 2
section 3
|placeholder 3
