template other_income sections 1
# Placeholder: being written.
section 0
|placeholder 0
