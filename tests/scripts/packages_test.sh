#!/usr/bin/env bash
# Each script, on a machine that has none of the packages it needs, installs them all with one apt-get install.
# The scripts run from a copy of their folder, whose project has nothing to build. dpkg-query and apt-get are
# stand-ins that keep the list of what is installed; the tools that the scripts go on to call do nothing.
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
printf '#!/usr/bin/env bash\nexec "$@"\n' >sudo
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
    fi
done
((failed == 0))
