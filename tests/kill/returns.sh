#!/usr/bin/env bash
# returns.sh COUNT [W2S]: writes returns 1..COUNT in the export format to standard output, all
# marked for calculation: by turns a joint return with three W-2s, a single return with one
# and a joint return with the W-2s of both spouses, each with its own names, search key and
# amounts; the W-2s hold what is typed on their screen. W2S (1..26) gives every return that
# many W-2s instead (a large return).
set -u
count=${1:?usage: returns.sh COUNT [W2S]}
fixed_w2s=${2:-0}

# pad VAR TEXT WIDTH: VAR := TEXT cut or padded with blanks to WIDTH.
pad() { printf -v "$1" "%-${3}.${3}s" "$2"; }

employers=("ACME CORP" "BETA INC" "GAMMA TOOLS" "DELTA FREIGHT" "EPSILON BAKERY" "ZETA MILLS")
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
pad blank27 "" 27
pad blank16 "" 16
pad blank21 "" 21
pad blank118 "" 118
printf '{"format": "taxdesk returns", "version": 1, "returns": [\n'
for ((ref = 1; ref <= count; ++ref)); do
  kind=$((ref % 3))
  printf -v key 'K%05d' "$ref"
  printf -v ssn1 '%03d-%02d-%04d' $((100 + ref % 800)) $((10 + ref % 89)) $((ref % 10000))
  printf -v ssn2 '%03d-%02d-%04d' $((101 + ref % 700)) $((11 + ref % 83)) $(((ref * 7) % 10000))
  if ((kind == 2)); then
    status=1 name="PAT $key" first=PAT spouse="" spouse_ssn="" boxes=Y
  else
    status=2 name="BOB & ANN $key" first=BOB spouse=ANN spouse_ssn=$ssn2 boxes=YY
  fi
  pad name "$name" 45
  pad address "$((ref % 900 + 1)) MAIN ST" 80
  pad city SPRINGFIELD 35
  pad spouse_ssn "$spouse_ssn" 11
  pad first "$first" 40
  pad spouse "$spouse" 42
  text="$key  $status$blank21$name$address$city$ssn1$spouse_ssn$blank118$first${spouse}C$blank16$boxes"
  ((ref > 1)) && printf ',\n'
  printf '  {"reference": %d, "search_key": "%s",\n   "taxpayer": {"numeric": {}, "text": "%s"},\n   "instances": [\n' \
    "$ref" "$key" "$text"
  printf '    {"screen": "1040A", "selector": " ", "instance": 0, "numeric": {}, "text": "%s"}' "$boxes"
  n=$((kind == 0 ? 2 : kind == 1 ? 3 : 1))
  ((fixed_w2s > 0)) && n=$fixed_w2s
  for ((w = 0; w < n; ++w)); do
    letter=${letters:w:1}
    ((fixed_w2s == 0 && kind == 0)) && letter=${letters:19 - w:1}  # T and S
    owner=T ssn=$ssn1
    if ((kind != 2 && w % 2 == 1)); then owner=S ssn=$ssn2; fi
    # Whole-dollar wages; the tax withheld a twelfth of them, the social security and
    # Medicare taxes withheld at their rates.
    wages=$(((9000 + (ref * 7919 + w * 104729) % 43000) * 100 + (ref + w) % 100))
    printf ',\n    {"screen": "W010", "selector": "%s", "instance": 0, "numeric": {"1": %d, "3": %d, "5": %d, "11": %d, "12": %d, "16": %d}, "text": "%s"}' \
      "$letter" $((wages * 62 / 1000)) $((wages * 145 / 10000)) "$wages" $((wages / 12)) "$wages" "$wages" \
      "$letter$owner$blank27$ssn${employers[(ref + w) % ${#employers[@]}]}"
  done
  printf '\n   ]}'
done
printf '\n]}\n'
