template form4137 sections 1
# Placeholder: being written.
section 0
|placeholder 0
