#!/bin/sh
# Builds the libFuzzer targets of the workbook (the formula language and each file reader) with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a while.
#   frontend/spreadsheet/fuzz/run.sh [seconds per target] [target ...]
#   targets: formula xlsx ods xls csv txt (default: all; 60 seconds each; not part of the tests)
# Work files go to build-fuzz/spreadsheet/ at the top of the tree; inputs that crashed are kept in
# frontend/spreadsheet/fuzz/regressions/ and are run first every time. The readers run in this
# process here (the program runs them in a child process): orcus asserts and aborts on some damaged
# files, so the fuzzer goes on past crashes and keeps each one for a look at its stack.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
out="$top/build-fuzz/spreadsheet"
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-formula xlsx ods xls csv txt}
mkdir -p "$out" "$here/regressions"

flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
includes="-I$top/frontend $(pkg-config --cflags Qt6Core Qt6Gui liborcus-0.17 xlsxwriter freexl)"
libraries="$(pkg-config --libs Qt6Core Qt6Gui liborcus-0.17 xlsxwriter freexl)"
# The workbook's sources, compiled once (again when they change).
objects=""
mkdir -p "$out/objects"
for f in cell_types cell_reference number_text tab_text formula formula_functions formula_evaluator book \
         calculator safe_save workbook_file child_reader orcus_reader xls_reader xls_records xlsx_writer; do
  source="$top/frontend/spreadsheet/$f.cpp" object="$out/objects/$f.o"
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find "$top/frontend/spreadsheet" -name '*.h' -newer "$object")" ]; then
    # shellcheck disable=SC2086 # the flags are lists of words
    clang++ $flags $includes -c "$source" -o "$object"
  fi
  objects="$objects $object"
done

# Seeds: formulas, and the workbook files of the tests.
mkdir -p "$out/seeds-formula"
i=0
for f in '=1+2*3' 'SUM(A1:A5)/COUNT(A:A)' "IF(A1>0,\"pos\",'My data'!B2)&\"x\"" '-2^-2%' \
         'ROUND(STDEV(A1:B5),2)+LOG(8,2)' '$A$1+A$1+$A1+Sheet3!1:2' 'FOO(,)+#REF!+TRUE()'; do
  i=$((i + 1)); printf '\001%s' "$f" > "$out/seeds-formula/seed$i"
done
for kind in xlsx ods xls csv txt; do mkdir -p "$out/seeds-$kind"; done
cp "$here/../tests/files/measurements.ods" "$out/seeds-ods/"
cp "$here/../tests/files/measurements.xls" "$out/seeds-xls/"
printf 'x,y\r\n1.5,"a, ""b"""\r\n' > "$out/seeds-csv/seed1"
# A small .xlsx of two sheets with shared strings, a shared formula and styles.
python3 - "$out/seeds-xlsx/seed1.xlsx" <<'PY'
import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
parts = {
  '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>',
  '_rels/.rels': f'<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
  'xl/_rels/workbook.xml.rels': f'<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{rel}/worksheet" Target="worksheets/sheet2.xml"/>'
    f'<Relationship Id="rId3" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="{rel}/styles" Target="styles.xml"/></Relationships>',
  'xl/workbook.xml': f'<?xml version="1.0"?><workbook {ns} xmlns:r="{rel}"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="My data" sheetId="2" r:id="rId2"/></sheets></workbook>',
  'xl/sharedStrings.xml': f'<?xml version="1.0"?><sst {ns} count="2" uniqueCount="2"><si><t>x</t></si><si><r><t>rich</t></r></si></sst>',
  'xl/styles.xml': f'<?xml version="1.0"?><styleSheet {ns}><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts><fonts count="2"><font/><font><b/></font></fonts>'
    '<fills count="1"><fill/></fills><borders count="1"><border/></borders><cellXfs count="2"><xf/><xf numFmtId="164" fontId="1"><alignment horizontal="center"/></xf></cellXfs></styleSheet>',
  'xl/worksheets/sheet1.xml': f'<?xml version="1.0"?><worksheet {ns}><cols><col min="1" max="1" width="12.7"/></cols><sheetData>'
    '<row r="1"><c r="A1" t="s" s="1"><v>0</v></c><c r="B1"><v>1.5</v></c><c r="C1" t="b"><v>1</v></c></row>'
    '<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" ref="B2:B4" si="0">A2*2</f><v>4</v></c></row>'
    '<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>6</v></c></row>'
    '<row r="4" ht="24" customHeight="1"><c r="B4"><f t="shared" si="0"/><v>0</v></c><c r="C4" t="str"><f>\'My data\'!A1&amp;"!"</f><v>rich!</v></c></row>'
    '</sheetData></worksheet>',
  'xl/worksheets/sheet2.xml': f'<?xml version="1.0"?><worksheet {ns}><sheetData><row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="e"><v>#DIV/0!</v></c></row></sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items(): z.writestr(name, text)
PY
printf '1\t2\r\n"tab\there"\t=A1\r\n' > "$out/seeds-txt/seed1"

for target in $targets; do
  case $target in
    formula) main="$here/formula_fuzz.cpp"; define="-DFORMULA" ;;
    *) main="$here/reader_fuzz.cpp"; define="-DREADER_SUFFIX=\".$target\"" ;;
  esac
  echo "== $target"
  # shellcheck disable=SC2086 # the flags are lists of words
  clang++ $flags $define $includes "$main" $objects $libraries -o "$out/${target}_fuzz"
  mkdir -p "$out/corpus-$target"
  "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$out/crashes-$target-" "$out/corpus-$target" "$out/seeds-$target" "$here/regressions"
done
