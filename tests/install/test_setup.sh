#!/usr/bin/env bash
# tools/setup on a teacher's machine, with stand-ins. The font is optional: whatever step of its fetch fails, the
# set-up says why and what the pupil will see, and goes on to the build. Packages that need root are installed
# through sudo when sudo lets the user in; otherwise the set-up prints the command an administrator runs, and
# stops, unless all that is missing is npm, which only fetches the font.
# Usage: bash test_setup.sh <source-folder>
set -uo pipefail

source_folder=${1:?usage: bash test_setup.sh <source-folder>}
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Stand-ins that are always on PATH: dpkg reports the packages in SETUP_MISSING missing; cmake and sudo only
# write down how they were called, and sudo lets the user in only when SETUP_SUDO is "allow".
standins=$work/standins
mkdir -p "$standins" "$work/npm" "$work/sudo" "$work/archives"
cat >"$standins/dpkg-query" <<'END'
#!/bin/sh
for package; do :; done
case " ${SETUP_MISSING:-} " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
END
cat >"$standins/cmake" <<'END'
#!/bin/sh
echo "cmake $*" >>"$SETUP_LOG"
END
cat >"$standins/fc-cache" <<'END'
#!/bin/sh
END
cat >"$work/sudo/sudo" <<'END'
#!/bin/sh
echo "sudo $*" >>"$SETUP_LOG"
[ "${SETUP_SUDO:-}" = allow ] && exit 0
echo "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper" >&2
exit 1
END
# npm, by SETUP_NPM: fails as behind a proxy whose certificate is not trusted; or ends well and leaves nothing,
# a proxy's page in place of the archive, an archive without faces, or one whose face fontconfig never sees.
cat >"$work/npm/npm" <<'END'
#!/bin/sh
case ${SETUP_NPM:-fail} in
  nothing) ;;
  page) echo '<html>Proxy login</html>' >expo-google-fonts-ubuntu-0.2.3.tgz ;;
  noface|face) cp "$SETUP_ARCHIVES/$SETUP_NPM.tgz" expo-google-fonts-ubuntu-0.2.3.tgz ;;
  *)
    echo "npm ERR! code UNABLE_TO_GET_ISSUER_CERT_LOCALLY" >&2
    echo "npm ERR! request failed, reason: unable to get local issuer certificate" >&2
    echo "npm ERR! A complete log of this run can be found in: /nowhere" >&2
    exit 1 ;;
esac
END
chmod 755 "$standins"/* "$work/npm/npm" "$work/sudo/sudo"
mkdir -p "$work/face/package/static" "$work/noface/package"
echo 'not a font' >"$work/face/package/static/Ubuntu_700Bold.ttf"
echo '{}' >"$work/noface/package/package.json"
tar -czf "$work/archives/face.tgz" -C "$work/face" package
tar -czf "$work/archives/noface.tgz" -C "$work/noface" package
# Fontconfig reads Debian's font folders alone, not those where set-ups put the Ubuntu faces.
mkdir -p "$work/fontcache"
cat >"$work/fonts.conf" <<END
<?xml version="1.0"?>
<fontconfig><dir>/usr/share/fonts</dir><cachedir>$work/fontcache</cachedir></fontconfig>
END
export FONTCONFIG_FILE=$work/fonts.conf

has() { grep -qF -- "$2" "$work/$1" || fail "$case: no \"$2\" in $1: $(cat "$work/$1")"; }
has_line() { grep -qxF -- "$2" "$work/$1" || fail "$case: no line \"$2\" in $1: $(cat "$work/$1")"; }
lacks() { ! grep -qF -- "$2" "$work/$1" || fail "$case: \"$2\" in $1: $(cat "$work/$1")"; }
ended() { [[ $status == "$1" ]] || fail "$case: status $status, not $1: $(cat "$work/out" "$work/err")"; }
show() { echo "$case: status $status, and"; sed 's/^/    /' "$work/err"; }

# The pupil is told what changes, and the teacher how to add the font later.
font_left_out() {
  has err 'the Ubuntu font family is not installed'
  has err "$1"
  has err 'show in another face'
  has err 'npm pack @expo-google-fonts/ubuntu && tar -xzf'
}

# --- the font fetch fails: the set-up says why and goes on ----------------------------------------------------
case='a failed font fetch'
: >"$work/log"
PATH=$work/npm:$standins:$PATH SETUP_LOG=$work/log bash "$source_folder/tools/setup" >"$work/out" 2>"$work/err"
status=$?
ended 0
font_left_out 'npm pack @expo-google-fonts/ubuntu failed'
has err 'unable to get local issuer certificate'
lacks err 'A complete log'
show

if [[ $EUID -ne 0 ]] || ! command -v setpriv >/dev/null; then
  echo "SKIP: becoming a user without root needs root and setpriv"
  exit 0
fi
# A PATH of the tools the set-up uses, without npm and sudo: each case adds those it wants.
tools=$work/tools
mkdir -p "$tools"
for tool in bash env grep sed head tail mktemp rm dirname cat find tar gzip mkdir cp fc-list fc-match id; do
  found=$(command -v "$tool") && ln -s "$found" "$tools/$tool"
done
cp -r "$source_folder/tools" "$work/source"
chmod -R a+rX "$work"

# as_teacher "npm sudo" NAME=VALUE... -- SETUP-OPTION...: runs the set-up as nobody in a bare environment, with
# the npm or sudo stand-in on PATH as named, and the stand-ins' settings.
as_teacher() {
  local path=$tools:$standins folder settings=()
  for folder in $1; do path+=:$work/$folder; done
  shift
  while [[ $1 != -- ]]; do settings+=("$1"); shift; done
  shift
  rm -rf "${work:?}/home"
  mkdir -p "$work/home"
  chown nobody:nogroup "$work/home"
  : >"$work/log"
  chmod 666 "$work/log"
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$path" HOME="$work/home" FONTCONFIG_FILE="$FONTCONFIG_FILE" SETUP_LOG="$work/log" \
    SETUP_ARCHIVES="$work/archives" "${settings[@]}" bash "$work/source/setup" "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
}

# --- required packages missing and no way to root: the administrator's command, and the set-up stops ----------
case='without root and sudo, g++ missing'
as_teacher npm SETUP_MISSING=g++ -- --build
ended 1
has_line err '  sudo apt-get install g++'
has err 'npm pack @expo-google-fonts/ubuntu'
lacks out 'installing'
lacks log 'cmake'
show

case='without root, sudo or npm, g++ missing too'
as_teacher '' SETUP_MISSING='g++ nodejs npm' -- --build
ended 1
has_line err '  sudo apt-get install g++ nodejs npm'
lacks log 'cmake'

case='sudo refuses this user, g++ missing'
as_teacher 'npm sudo' SETUP_MISSING=g++ -- --build
ended 1
has_line err '  sudo apt-get install g++'
lacks log 'apt-get'
lacks log 'cmake'
show

# --- only npm missing: it only fetches the font, so the administrator's command, and the build ----------------
for sudo in '' sudo; do
  case="without root${sudo:+, sudo refusing}, only npm missing"
  as_teacher "$sudo" SETUP_MISSING='nodejs npm' -- --build
  ended 0
  has_line err '  sudo apt-get install nodejs npm'
  font_left_out 'npm, which fetches it, is not there'
  lacks log 'apt-get'
  has log 'cmake -S'
done
show

# --- sudo lets the user in: it installs what is missing, and is asked nothing when all is there ----------------
case='sudo lets this user in, g++ missing'
as_teacher 'npm sudo' SETUP_MISSING=g++ SETUP_SUDO=allow -- --build
ended 0
has log 'sudo apt-get -q -o DPkg::Lock::Timeout=300 update'
has log 'sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 g++'
has log 'cmake -S'

case='sudo refuses this user, nothing missing'
as_teacher 'npm sudo' -- --build
ended 0
lacks log 'sudo'
has log 'cmake -S'

# --- npm ends well but the font does not come: each step says why, and the build goes on ----------------------
while IFS='|' read -r case npm data_home why; do
  as_teacher npm SETUP_NPM="$npm" ${data_home:+XDG_DATA_HOME=$work/$data_home} -- --build
  ended 0
  font_left_out "$why"
  has log 'cmake -S'
  lacks err 'instead of Ubuntu bold'
  echo "$case: status $status, and"
  sed -n '/not installed/,/another face/s/^/    /p' "$work/err"
done <<'END'
npm leaves no archive|nothing||left no archive
npm leaves a proxy's page|page||does not unpack
npm's archive holds no face|noface||holds no .ttf face
the font folder cannot be made|face|source/setup|cannot create
fontconfig does not see the copied face|face||fontconfig does not find them
END
