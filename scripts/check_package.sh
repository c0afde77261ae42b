#!/usr/bin/env bash
# Checks the Debian packages on a fresh Debian 12, the way a school computer meets them
# (not part of CI; run as root, needs the network). It builds the packages, makes a
# minimal bookworm root with debootstrap (kept for the next run), installs both packages
# there with apt (which pulls their dependencies), lets the demo server write the
# computer-wide /etc/marevo/marevo.ini, checks the computer with `marevo-launcher --check`
# and runs the desktop entry's Exec line as an ordinary user on a virtual X display,
# saving a screenshot of what appears.
# Usage: scripts/check_package.sh [root dir, default /tmp/deb-root] [screenshot, default /tmp/marevo-package.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-/tmp/deb-root}
screenshot=${2:-/tmp/marevo-package.png}
export DEBIAN_FRONTEND=noninteractive

bash "$root/scripts/package.sh"

if [ ! -f "$target/etc/debian_version" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  # The computer's own Debian mirror, as its apt sources name it.
  apt-get update -qq
  mirror=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
    awk '$1 == "bookworm" { print $2; exit }')
  [ -n "$mirror" ] || { echo "no bookworm source in this computer's apt configuration" >&2; exit 1; }
  debootstrap --variant=minbase bookworm "$target" "$mirror"
fi
# The loopback names the installer writes and debootstrap does not.
[ -f "$target/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' > "$target/etc/hosts"

mount -t proc proc "$target/proc"
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  umount "$target/proc"
}
trap cleanup EXIT
in_root() { chroot "$target" "$@"; }

rm -rf "$target/tmp/packages"
mkdir -p "$target/tmp/packages"
cp "$root"/build-package/*.deb "$target/tmp/packages/"
in_root apt-get update -qq
# apt installs the packages' own dependencies; the rest drives and photographs the display.
in_root sh -c 'apt-get install -y -qq /tmp/packages/*.deb xvfb xauth xdotool x11-apps'

# The school's side: the demo server stands in for the school server and writes the
# computer-wide settings, readable by the accounts that take exams.
in_root sh -c 'getent group students >/dev/null || groupadd students;
               id student >/dev/null 2>&1 || useradd -m -G students student;
               rm -rf /etc/marevo /home/student/.local/share/Marevo'
# Any free port: the loopback is the host's, shared with whatever else runs there.
chroot "$target" marevo-demo-server --port 0 --data-dir /var/lib/marevo-demo-server --write-config /etc/marevo &
server=$!
for _ in $(seq 100); do
  [ -f "$target/etc/marevo/marevo.ini" ] && break
  sleep 0.1
done
[ -f "$target/etc/marevo/marevo.ini" ] || { echo "the demo server did not start"; exit 1; }
in_root sh -c 'chgrp students /etc/marevo/marevo.ini && chmod 640 /etc/marevo/marevo.ini'

# What IT runs on each computer before exam day, as the account that takes exams.
chroot --userspec=student:student "$target" env -i HOME=/home/student USER=student LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin marevo-launcher --check ||
  { echo "marevo-launcher --check did not find the computer ready"; exit 1; }

# What the menu runs, without the field codes a desktop would fill in.
exec_line=$(sed -n 's/^Exec=//p' "$target/usr/share/applications/marevo.desktop" | sed 's/ %[A-Za-z]//g')
echo "desktop entry runs: $exec_line"

chroot --userspec=student:student "$target" env -i HOME=/home/student USER=student LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    $0 > /tmp/marevo-package.log 2>&1 &
    app=$!
    window=
    for _ in $(seq 300); do
      window=$(xdotool search --onlyvisible --name "^Marevo$" 2>/dev/null | tail -n 1 || true)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] || { echo "no Marevo window appeared"; cat /tmp/marevo-package.log; exit 1; }
    sleep 8  # the first synchronisation against the demo server
    xwd -root -silent -out /tmp/marevo-package.xwd
    kill "$app"
  ' "$exec_line"

profile=$target/home/student/.local/share/Marevo
[ "$(readlink "$profile/marevo.ini")" = /etc/marevo/marevo.ini ] || { echo "the profile does not use /etc/marevo/marevo.ini"; exit 1; }
[ -s "$profile/databases/marevo.db" ] || { echo "no database in the profile"; exit 1; }
convert "xwd:$target/tmp/marevo-package.xwd" "$screenshot"
echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version}, ' marevo marevo-demo-server)"
echo "profile: $(ls "$profile" | tr '\n' ' ')"
echo "screenshot: $screenshot"
