#!/bin/bash
# What the tools take from the people and the files that drive them: a control byte in a comment
# never reaches a printer, a virtual printer's setting is checked before anything is printed,
# a configuration file with a byte-order mark reads as the one without it, a configuration
# that cannot be used is blamed before the printer gets a byte, and output lost on the way is
# an error, never a success.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin tool_input
LABEL=$QM_BIN_DIR/quillmark-label
CATALOGUE=$QM_BIN_DIR/quillmark-catalogue
CONFIG=$HOMEDIR/QUILMARK.CFG
IMAGE=$FIXTURES/tools.img
make_image "$IMAGE" TOOLS
add_file "$IMAGE" ALPHA.TXT 10 '1993-03-01 10:15:00'
add_file "$IMAGE" BETA.TXT 20 '1993-03-01 10:15:00'
add_file "$IMAGE" 2 30 '1993-03-01 10:15:00'
cd "$FIXTURES" || exit 1

# 1. A control byte on the command line: refused with the option named, status 2, nothing
#    printed.
while IFS='|' read -r name arguments; do
  eval "\"\$LABEL\" --config \"\$CONFIG\" $arguments \"\$IMAGE\"" >"$FIXTURES/out" 2>"$FIXTURES/err"
  status=$?
  [ "$status" = 2 ] && grep -q "^quillmark-label: --comment: .*control character" "$FIXTURES/err" &&
    [ ! -s "$FIXTURES/out" ] ||
    fail "$name: status $status, standard error: $(cat -v "$FIXTURES/err"), printed $(wc -c <"$FIXTURES/out") bytes"
done <<'CASES'
escape|--comment $'reset\x1b@'
form feed|--comment $'page\fout'
line end|--comment $'two\nlines'
carriage return|--comment $'over\rprint'
CASES

# 2. A control byte in a comments file: a warning naming the file and the row, the row left
#    out, the other rows and the disk still labelled.
printf 'tools.img,1,%s\r\ntools.img,BETA.TXT,"escape \033E here"\r\ntools.img,ALPHA.TXT,kept\r\n' \
  'first line' >"$FIXTURES/comments.csv"
"$LABEL" --config "$CONFIG" --format 4 --comments "$FIXTURES/comments.csv" "$IMAGE" \
  >"$FIXTURES/out" 2>"$FIXTURES/err"
status=$?
[ "$status" = 0 ] || fail "comments file: status $status: $(cat -v "$FIXTURES/err")"
grep -q "comments.csv: line 2: .*control character.*left out" "$FIXTURES/err" ||
  fail "comments file: standard error says: $(cat -v "$FIXTURES/err")"
grep -q $'\x1bE here' "$FIXTURES/out" && fail "comments file: the escape reached the printer"
grep -q "kept" "$FIXTURES/out" && grep -q "first line" "$FIXTURES/out" ||
  fail "comments file: the sound rows were not printed"

# 2b. line:N and file:NAME say what a row comments, so that a file called 2 can be commented;
#     the old form still works. A row for a disk the command line does not name, and file
#     comments for a format that does not print them, are warned of.
printf '%s\n' 'tools.img,line:2,second line' 'tools.img,file:2,the file called two' \
  'tools.img,3,third line' 'other.img,ALPHA.TXT,not this box' >"$FIXTURES/targets.csv"
"$LABEL" --config "$CONFIG" --format=4 --comments "$FIXTURES/targets.csv" "$IMAGE" \
  >"$FIXTURES/out" 2>"$FIXTURES/err"
[ $? = 0 ] || fail "targets: status not 0: $(cat "$FIXTURES/err")"
for text in "second line" "the file called two" "third line"; do
  grep -q "$text" "$FIXTURES/out" || fail "targets: '$text' not printed"
done
[ "$(cat "$FIXTURES/err")" = "quillmark-label: warning: $FIXTURES/targets.csv: line 4: no DISK other.img on the command line; left out" ] ||
  fail "targets: standard error says: $(cat "$FIXTURES/err")"
"$LABEL" --config "$CONFIG" --comments "$FIXTURES/targets.csv" "$IMAGE" >/dev/null 2>"$FIXTURES/err"
grep -q "warning: format 1 prints no file comments; --format 4 does" "$FIXTURES/err" ||
  fail "file comments in format 1: standard error says: $(cat "$FIXTURES/err")"

# 3. A virtual printer's setting that is not one: said with the setting, status 2, and no file
#    of any name made, as the program itself refuses it at start-up.
while IFS='|' read -r name port says; do
  rm -rf "$FIXTURES/ports" && mkdir "$FIXTURES/ports" && cd "$FIXTURES/ports" || exit 1
  "$LABEL" --config "$CONFIG" --port "$port" "$IMAGE" >"$FIXTURES/out" 2>"$FIXTURES/err"
  status=$?
  [ "$status" = 2 ] && grep -qF -- "quillmark-label: --port $port: $says" "$FIXTURES/err" ||
    fail "port $name: status $status, standard error: $(cat "$FIXTURES/err")"
  [ -z "$(ls -A)" ] || fail "port $name: made $(ls -A)"
  cd "$FIXTURES" || exit 1
done <<'CASES'
start below 0|pdf,sheet=avery-5161,start=-1:x.pdf|start wants
margin below 0|pdf,margin=-1:x.pdf|margin wants
scale not a number|pdf,sheet=avery-5161,scale=nan:x.pdf|scale wants
stock 0|pdf,stock=0:x.pdf|stock wants a label stock from 1 to 6
no file|pdf:|no file after the colon
no such sheet|pdf,sheet=no-such:x.pdf|no sheet template
CASES
cd "$FIXTURES" && "$LABEL" --config "$CONFIG" -o x.pdf --sheet no-such "$IMAGE" 2>"$FIXTURES/err"
status=$?
[ "$status" = 2 ] && grep -q "no sheet template" "$FIXTURES/err" && [ ! -e x.pdf ] ||
  fail "-o with no such sheet: status $status: $(cat "$FIXTURES/err")"

# 3b. A virtual printer draws with the render tool QM4_RENDER names, as the program's port
#     does: the stand-in gets the very stream standard output gets.
cat >"$FIXTURES/render" <<SCRIPT
#!/bin/sh
cat >"$FIXTURES/rendered.prn"
SCRIPT
chmod +x "$FIXTURES/render"
"$LABEL" --config "$CONFIG" "$IMAGE" >"$FIXTURES/stdout.prn" || fail "render tool: status $?"
QM4_RENDER=$FIXTURES/render "$LABEL" --config "$CONFIG" --port "pdf:$FIXTURES/drawn.pdf" "$IMAGE" \
  2>"$FIXTURES/err" || fail "render tool: status $?: $(cat "$FIXTURES/err")"
cmp -s "$FIXTURES/stdout.prn" "$FIXTURES/rendered.prn" ||
  fail "render tool: QM4_RENDER did not draw the labels$([ -e "$FIXTURES/drawn.pdf" ] && echo ", another tool did")"

# 4. A configuration file an editor saved with a UTF-8 byte-order mark labels as the same file
#    without it; one whose drive is no letter is blamed on the configuration, and the printer
#    gets nothing.
"$LABEL" --config "$CONFIG" "$IMAGE" >"$FIXTURES/plain.prn" || fail "plain configuration: status $?"
{ printf '\357\273\277'; cat "$CONFIG"; } >"$FIXTURES/BOM.CFG"
"$LABEL" --config "$FIXTURES/BOM.CFG" "$IMAGE" >"$FIXTURES/bom.prn" 2>"$FIXTURES/err" ||
  fail "byte-order mark: status $?: $(cat "$FIXTURES/err")"
cmp -s "$FIXTURES/plain.prn" "$FIXTURES/bom.prn" || fail "byte-order mark: labels differ"
sed '3s/A/*/' "$CONFIG" >"$FIXTURES/DRIVE.CFG"
"$LABEL" --config "$FIXTURES/DRIVE.CFG" --port "$FIXTURES/drive.prn" "$IMAGE" 2>"$FIXTURES/err"
status=$?
[ "$status" = 1 ] && grep -q "DRIVE.CFG: .*drive" "$FIXTURES/err" && [ ! -s "$FIXTURES/drive.prn" ] ||
  fail "no drive letter: status $status, printed $(cat -v "$FIXTURES/drive.prn" 2>/dev/null): $(cat "$FIXTURES/err")"

# 5. Standard output that cannot be written (a full disk, a reader that is gone while SIGPIPE
#    is ignored): said, and a status that is not 0.
for tool in "$CATALOGUE $IMAGE" "$CATALOGUE --json $IMAGE" "$LABEL --config $CONFIG $IMAGE" \
  "$CATALOGUE --help"; do
  $tool >/dev/full 2>"$FIXTURES/err"
  status=$?
  [ "$status" != 0 ] && grep -q "standard output" "$FIXTURES/err" ||
    fail "$tool >/dev/full: status $status: $(cat "$FIXTURES/err")"
  status=$(python3 - $tool <<'PY'
import os, subprocess, sys
read, write = os.pipe()
os.close(read)
print(subprocess.run(sys.argv[1:], stdout=write, stderr=subprocess.DEVNULL,
                     restore_signals=False).returncode)
PY
)
  [ "$status" != 0 ] || fail "$tool into a closed pipe: status 0"
done

e2e_end
