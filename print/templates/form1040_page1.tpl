template form1040_page1 sections 1
# Placeholder: being written.
section 0
|placeholder 0
