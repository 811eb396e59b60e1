#!/usr/bin/env bash
# On a real X server with a window manager (Xvfb and openbox, keys sent by xdotool as a user types them):
# a message box shown while a project opens is closed with Enter, and the main window must then hear its
# shortcuts at once. The box keeps the user past the progress window's delay, so the progress window of
# the opening comes and goes right after it; whether the keyboard comes back is a race with the window
# manager, so each case is repeated in one session of the program.
#
#   keys_after_boxes.sh PROGRAM SOURCE_DIR CASE [REPEATS]
#
# CASE: question   a two-way levelling line with 7 pairs over the tolerance; the question answered 是
#       heights    traverse.txt opened, then a trigonometric heighting project whose heights cannot all
#                  be computed ("数据不够，至少有一个点无法推算出高程！")
#       note       traverse.txt with a section the program does not know appended (the "读取数据文件" note)
#       smallnote  the same note after a two-point project, whose opening ends sooner
#       dataerror  traverse.txt with a distance of -286.4172 m (the data check's "数据错误")
#       crcut      traverse.txt with a CR slipped into two distances, which cuts their lines (the
#                  "读取数据文件" note naming both)
#   Two boxes in a row, each closed with Enter, the opening's progress window standing behind the second:
#       crname     traverse.txt with a CR inside the name of 导3's station line: the note names the name the
#                  save cannot file, then the data check's "数据错误" finds no 导3 for the directions to it
#       crnamecut  the same CR in 导3's station line and in one of its observation lines: the note names the
#                  lines the CRs cut, then "数据错误"
#       blankxy    levelling.txt with the benchmark Ⅲ宁12's X and Y left empty and 张村 made unknown, so the
#                  plane part uses them: the note names the empty fields, then the approximations' "数据不够"
# Exit status 77 (skipped) when the X tools are missing.
set -u
program=$(realpath "$1")
source_dir=$2
case_name=$3
repeats=${4:-8}

for tool in Xvfb openbox xdotool xprop iconv; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing; the keyboard test needs a real X server (Debian packages xvfb, openbox," \
         "xdotool, x11-utils; scripts/install-deps.sh installs them)."
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
stop_display() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  # Waited for: a server still ending would take its display's socket with it from under the next one.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  wm_pid=""
  xvfb_pid=""
}
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "Windows shown:"
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  echo "X keyboard focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)"
  echo "--- program output ---"
  cat "$work/program.log"
  exit 1
}

# Every wait polls, generously, so that a busy machine only makes the test slower.
# A window of that title shown and managed by the window manager: the completer's list under the file
# name, a popup that carries the program's title too, is not.
window_of() {  # TITLE-REGEX
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
      echo "$w"
      return
    fi
  done
}
# The box of that title that came last, shown, managed and holding the keyboard, as a user sees the box
# to answer: the progress window shown before it may carry the same title, and X numbers our windows in
# the order they were made.
wait_box_keyboard() {  # TITLE-REGEX SECONDS
  local end=$((SECONDS + $2)) w
  while [ $SECONDS -lt $end ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | sort -n | tail -1)
    if [ -n "$w" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] &&
       xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}
wait_shown() {  # TITLE-REGEX SECONDS
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    [ -n "$(window_of "$1")" ] && return 0
    sleep 0.05
  done
  return 1
}
# Gone when three looks in a row find it no more: a search that meets a window vanishing under it finds
# nothing once.
wait_gone() {  # TITLE-REGEX SECONDS
  local end=$((SECONDS + $2)) absent=0
  while [ $SECONDS -lt $end ]; do
    if [ -z "$(window_of "$1")" ]; then
      absent=$((absent + 1))
      [ $absent -ge 3 ] && return 0
    else
      absent=0
    fi
    sleep 0.05
  done
  return 1
}

# ---- the projects ----
{
  printf '[PARA]\r\nTrigonObser:1\r\nLevelTrigon:0\r\nLevel1:0\r\n[STATION]\r\nA,01,,,100\r\n'
  for i in 1 2 3 4 5 6 7; do printf 'P%d,00\r\n' $i; done
  printf '[OBSER]\r\n'
  # 10 mm between the two ways over 1 km, against 4 mm allowed.
  for i in 1 2 3 4 5 6 7; do printf 'A,P%d,,1000,2.010\r\nP%d,A,,1000,-2.000\r\n' $i $i; done
} >"$work/question.txt"
# No vertical angle: no height can be carried from S to A.
printf '[PARA]\r\nTrigonObser:0\r\nLevelTrigon:1\r\n[STATION]\r\nS,11,3500000,0,2000\r\nA,10,3501000,0\r\n[OBSER]\r\nS,A,0,1000\r\nA,S,0,1000\r\n' \
  >"$work/heights.txt"
unknown_section() { printf '[MYSECTION]\r\nkey1=value1\r\n'; printf '自定义行二\r\n' | iconv -f UTF-8 -t GBK; }
{ cat "$source_dir/examples/traverse.txt"; unknown_section; } >"$work/note.txt"
{ printf '[STATION]\r\nA,10,100,100\r\nB,10,200,100\r\n'; unknown_section; } >"$work/smallnote.txt"
cp "$source_dir/examples/traverse.txt" "$work/traverse.txt"
sed 's/,188\.112540,286\.417200,/,188.112540,-286.417200,/' "$source_dir/examples/traverse.txt" >"$work/dataerror.txt"
LC_ALL=C sed 's/,286\.417200,/,286.4\r17200,/; s/,229\.157500,/,229.15\r7500,/' "$source_dir/examples/traverse.txt" \
  >"$work/crcut.txt"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
dao=$(gbk 导)
LC_ALL=C sed "s/^${dao}3,00,/${dao}\r3,00,/" "$source_dir/examples/traverse.txt" >"$work/crname.txt"
LC_ALL=C sed "s/^${dao}3,00,/${dao}\r3,00,/; s/^${dao}3,${dao}4,/${dao}\r3,${dao}4,/" "$source_dir/examples/traverse.txt" \
  >"$work/crnamecut.txt"
LC_ALL=C sed "s/^$(gbk Ⅲ宁12),11,[^,]*,[^,]*,/$(gbk Ⅲ宁12),11,,,/; s/^$(gbk 张村),10,[^,]*,[^,]*,/$(gbk 张村),00,,,/" \
  "$source_dir/examples/levelling.txt" >"$work/blankxy.txt"

# box2: the title of a second box that follows the first, if any.
box2=""
case $case_name in
  question) project=question.txt box='^QX2002$' first="" ;;
  heights) project=heights.txt box='^QX2002$' first=traverse.txt ;;
  note) project=note.txt box='^读取数据文件$' first="" ;;
  smallnote) project=smallnote.txt box='^读取数据文件$' first="" ;;
  dataerror) project=dataerror.txt box='^数据错误$' first="" ;;
  crcut) project=crcut.txt box='^读取数据文件$' first="" ;;
  crname) project=crname.txt box='^读取数据文件$' box2='^数据错误$' first="" ;;
  crnamecut) project=crnamecut.txt box='^读取数据文件$' box2='^数据错误$' first="" ;;
  blankxy) project=blankxy.txt box='^读取数据文件$' box2='^QX2002$' first="" ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac

# ---- the display ----
# The server picks a free display and writes its number once it takes connections; openbox then manages
# it. False when either did not come up (another server may have come and gone on the same display).
start_display() {
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local display
  read -t 60 -r display <"$work/display" || return 1
  export DISPLAY=":$display"
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  local end=$((SECONDS + 60))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    [ $SECONDS -lt $end ] && kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
for attempt in 1 2 3; do
  start_display && break
  echo "The display did not come up (attempt $attempt):"
  cat "$work/xvfb.log" "$work/openbox.log"
  stop_display
  [ $attempt -lt 3 ] || fail "no X server with a window manager could be started"
done

# ---- the program, as a Chinese user starts it ----
export LANG=zh_CN.UTF-8 QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 1
"$program" >"$work/program.log" 2>&1 &
app_pid=$!
wait_shown 'QX2002$' 60 || fail "the main window did not show"
main=$(window_of 'QX2002$')
# Keys are typed once the main window stands alone and has the keyboard, as a user waits for the program:
# sooner, they would go to a window still on its way (the progress window, the completer's list, which
# takes keys until it closes) or nowhere. The fault looked for leaves the keyboard with the main window.
wait_keyboard() {  # WHAT
  local end=$((SECONDS + 30))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] &&
        [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null)" = "$main" ]; do
    [ $SECONDS -lt $end ] || fail "the main window was not left alone with the keyboard $1"
    sleep 0.05
  done
}

# Ctrl+O must bring up the open dialog; it is then given a path.
open_dialog() {  # WHAT
  wait_keyboard "$1"
  xdotool key ctrl+o
  wait_shown '^打开$' 20 || fail "Ctrl+O brought up no open dialog $1: the keyboard did not come back"
}
# The file name's completer may take an Enter to complete the name: Enter is pressed again then, as a
# user does.
type_path() {  # FILE
  xdotool type --delay 10 "$work/$1"
  local attempt
  for attempt in 1 2 3; do
    xdotool key Return
    wait_gone '^打开$' 10 && return
  done
  fail "the open dialog did not take the path $work/$1"
}

open_dialog "at the start"
for ((run = 1; run <= repeats; run++)); do
  if [ -n "$first" ]; then
    type_path "$first"
    open_dialog "after $first opened (run $run)"
  fi
  type_path "$project"
  wait_shown "$box" 30 || fail "opening $project showed no box (run $run)"
  # Read for longer than the progress window's delay, so that it comes and goes after the box.
  sleep 1
  xdotool key Return
  wait_gone "$box" 20 || fail "Enter did not close the box (run $run)"
  if [ -n "$box2" ]; then
    wait_box_keyboard "$box2" 30 || fail "opening $project showed no second box with the keyboard (run $run)"
    xdotool key Return
    # With the box goes the progress window of the opening, which may carry the same title.
    wait_gone "$box2" 20 || fail "Enter did not close the second box (run $run)"
  fi
  open_dialog "after the box of $project was closed with Enter (run $run)"
done
xdotool key Escape
wait_gone '^打开$' 20 || fail "Escape did not close the open dialog"
echo "The keyboard came back after the box${box2:+es}, $repeats times out of $repeats ($case_name)."
