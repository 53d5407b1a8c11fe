#!/usr/bin/env bash
# tools/setup on a teacher's machine, with stand-ins: a font fetch that fails says why and what the pupil will
# see, and the set-up goes on; a user with neither root nor sudo is told the one command an administrator runs
# and how to fetch the font without root, and the set-up stops.
# Usage: bash test_setup.sh <source-folder>
set -uo pipefail

source_folder=${1:?usage: bash test_setup.sh <source-folder>}
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Stand-ins: npm fails as behind a proxy whose certificate is not trusted, and dpkg reports g++ missing when
# asked to.
standins=$work/standins
mkdir -p "$standins"
cat >"$standins/npm" <<'END'
#!/bin/sh
echo "npm ERR! code UNABLE_TO_GET_ISSUER_CERT_LOCALLY" >&2
echo "npm ERR! request failed, reason: unable to get local issuer certificate" >&2
echo "npm ERR! A complete log of this run can be found in: /nowhere" >&2
exit 1
END
# Fontconfig reads Debian's font folders alone, not those where set-ups put the Ubuntu faces.
mkdir -p "$work/fontcache"
cat >"$work/fonts.conf" <<END
<?xml version="1.0"?>
<fontconfig><dir>/usr/share/fonts</dir><cachedir>$work/fontcache</cachedir></fontconfig>
END
export FONTCONFIG_FILE=$work/fonts.conf
cat >"$standins/dpkg-query" <<'END'
#!/bin/sh
for package; do :; done
if [ "$package" = "${SETUP_MISSING:-}" ]; then exit 1; fi
printf 'install ok installed'
END
chmod 755 "$standins"/*

# --- the font fetch fails: the set-up says why and goes on ----------------------------------------------------
PATH=$standins:$PATH bash "$source_folder/tools/setup" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 0 ]] || fail "a failed font fetch stopped the set-up with status $status: $(cat "$work/err")"
grep -qF 'npm pack @expo-google-fonts/ubuntu failed' "$work/err" || fail "no word of what failed: $(cat "$work/err")"
grep -qF 'unable to get local issuer certificate' "$work/err" || fail "npm's reason is not shown: $(cat "$work/err")"
grep -qF 'A complete log' "$work/err" && fail "npm's pointer to its log is shown as a reason: $(cat "$work/err")"
grep -qF 'show in another face' "$work/err" || fail "no word of what the pupil will see: $(cat "$work/err")"
echo "a failed font fetch: status 0, and"
sed 's/^/    /' "$work/err"

# --- neither root nor sudo: the administrator's command, and the set-up stops ---------------------------------
if [[ $EUID -ne 0 ]] || ! command -v setpriv >/dev/null; then
  echo "SKIP: becoming a user without root needs root and setpriv"
  exit 0
fi
# A PATH of the tools the set-up uses, without sudo.
tools=$work/tools
mkdir -p "$tools"
for tool in bash env grep sed head tail mktemp rm dirname cat find tar fc-list fc-match id; do
  found=$(command -v "$tool") && ln -s "$found" "$tools/$tool"
done
cp "$standins"/* "$tools/"
cp -r "$source_folder/tools" "$work/source"
chmod -R a+rX "$work"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i PATH="$tools" HOME="$work/home" FONTCONFIG_FILE="$FONTCONFIG_FILE" SETUP_MISSING=g++ bash "$work/source/setup" >"$work/out" 2>"$work/err"
status=$?
[[ $status != 0 ]] || fail "without root and sudo the set-up ended with status 0: $(cat "$work/out" "$work/err")"
grep -qxF '  sudo apt-get install g++' "$work/err" || fail "no command for an administrator: $(cat "$work/err")"
grep -qF 'npm pack @expo-google-fonts/ubuntu' "$work/err" || fail "no word of the font without root: $(cat "$work/err")"
grep -qF 'installing' "$work/out" && fail "the set-up said it was installing: $(cat "$work/out")"
echo "without root and sudo: status $status, and"
sed 's/^/    /' "$work/err"
