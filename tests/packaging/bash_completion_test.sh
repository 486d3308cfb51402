#!/usr/bin/env bash
# What csv2vinorel-cli's bash completion offers, each case a command line typed up to the cursor,
# in a folder of a few files. Skipped (77) where bash-completion is not installed.
#   bash_completion_test.sh COMPLETION_FILE
set -uo pipefail
export LC_ALL=C
library=/usr/share/bash-completion/bash_completion
[[ -r $library ]] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$1"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir cellars
touch cellar.csv cellar.pdb sheet.ODS sheet.xlsx notes.txt photo.jpg

failures=0
# offers LINE EXPECTED: the sorted words completion gives at the end of LINE.
offers() {
  local line=$1 expected=$2
  read -ra COMP_WORDS <<< "$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _csv2vinorel_cli csv2vinorel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $got != "$expected" ]]; then
    echo "FAIL '$line': offered '$got', expected '$expected'"
    ((failures++))
  fi
}

offers 'csv2vinorel-cli ' '--help --version csv2pdb pdb2csv'
offers 'csv2vinorel-cli pd' 'pdb2csv'
offers 'csv2vinorel-cli csv2pdb --' '--help --lang --sheet'
offers 'csv2vinorel-cli csv2pdb --sheet ' 'all'
offers 'csv2vinorel-cli csv2pdb --sheet Rouges ' 'cellar.csv cellars notes.txt sheet.ODS sheet.xlsx'
offers 'csv2vinorel-cli pdb2csv --' '--format --help --lang --separator --utf8'
offers 'csv2vinorel-cli pdb2csv --lang ' 'en fr'
offers 'csv2vinorel-cli csv2pdb --lang=e' 'en'
offers 'csv2vinorel-cli pdb2csv --utf8 --format ' 'csv ods xlsx'
offers 'csv2vinorel-cli pdb2csv --separator ' "',' ';'"
offers 'csv2vinorel-cli csv2pdb ' 'cellar.csv cellars notes.txt sheet.ODS sheet.xlsx'
offers 'csv2vinorel-cli pdb2csv --lang en ' 'cellar.pdb cellars'
offers 'csv2vinorel-cli pdb2csv cellar.pdb ' 'cellar.csv cellar.pdb cellars notes.txt photo.jpg sheet.ODS sheet.xlsx'
offers 'csv2vinorel-cli csv2pdb cellar.csv cellar.pdb ' ''

if ((failures > 0)); then
  echo "$failures completion cases failed"
  exit 1
fi
echo "all completion cases passed"
