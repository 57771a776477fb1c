#!/usr/bin/env bash
# Each script, on a machine that has none of the packages it needs, installs them all with one apt-get install;
# for a user whom sudo refuses, it installs nothing, prints that one command to be run as root, and stops.
# The scripts run from a copy of their folder, whose project has nothing to build. dpkg-query and apt-get are
# stand-ins that keep the list of what is installed; the tools that the scripts go on to call do nothing. The
# stand-in id says that the user is not root, and sudo either runs what it is given or refuses.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project" "$work/bin"
cp -r "$scripts" "$work/project/scripts"
export installed=$work/installed installs=$work/installs

cd "$work/bin"
cat >dpkg-query <<'EOF'
#!/usr/bin/env bash
grep -qxF -- "${!#}" "$installed" && printf installed || printf not-installed
EOF
cat >apt-get <<'EOF'
#!/usr/bin/env bash
[[ $1 == install ]] || exit 0
echo "$*" >>"$installs"
for word in "${@:2}"; do [[ $word == -* ]] || echo "$word" >>"$installed"; done
EOF
cat >sudo <<'EOF'
#!/usr/bin/env bash
if [[ -n ${sudo_refuses:-} ]]; then
    echo "$USER is not in the sudoers file." >&2
    exit 1
fi
exec "$@"
EOF
printf '#!/usr/bin/env bash\necho 1000\n' >id
for tool in cmake ctest clang-format clang-tidy; do printf '#!/usr/bin/env bash\n' >"$tool"; done
chmod +x ./*

failed=0
for script in run test bench format tidy; do
    : >"$installed"
    : >"$installs"
    PATH=$work/bin:$PATH "$work/project/scripts/$script" >/dev/null 2>&1 </dev/null || true
    count=$(wc -l <"$installs")
    if ((count != 1)); then
        echo "scripts/$script called apt-get install $count times:" >&2
        sed 's/^/    apt-get /' "$installs" >&2
        ((++failed))
        continue
    fi
    # The packages that it installed, which it must name when it cannot.
    packages=$(grep -oE '( [^ -][^ ]*)+$' "$installs")

    : >"$installed"
    : >"$installs"
    status=0
    sudo_refuses=yes PATH=$work/bin:$PATH "$work/project/scripts/$script" >/dev/null 2>"$work/said" </dev/null ||
        status=$?
    if ((status == 0)) || [[ -s $installs ]] ||
        ! grep -qxF "Missing packages; as root, run: apt-get install${packages}" "$work/said"; then
        echo "scripts/$script, refused by sudo, exited with $status after $(wc -l <"$installs") apt-get install, and said:" >&2
        sed 's/^/    /' "$work/said" >&2
        ((++failed))
    fi
done
((failed == 0))
