#!/usr/bin/env bash
# Lints what the compiler does not see: tools/lint.sh. Every tracked shell
# script goes through shellcheck, and the JavaScript of the page and of the
# browser tests through ESLint (tools/lint/, pinned by its lock file).
# Any finding of either fails it; both run, so one run shows them all.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh shellcheck
# ESLint 9 runs on any node of 18.18 or later; Debian's only when there is none.
command -v node >/dev/null || tools/install-packages.sh nodejs
command -v npm >/dev/null || tools/install-packages.sh npm
if [[ ! -f tools/lint/node_modules/.package-lock.json ||
  tools/lint/package-lock.json -nt tools/lint/node_modules/.package-lock.json ]]; then
  (cd tools/lint && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

# The shell scripts: every *.sh (sourced ones too: they say which shell in a
# directive), and the files without that ending that start with a shell's #!.
mapfile -t scripts < <(
  git ls-files -- '*.sh'
  git grep -l -I -E '^#!.*[/ ](ba)?sh\b' -- ':!*.sh' | while read -r file; do
    head -n1 -- "$file" | grep -q -E '^#!.*[/ ](ba)?sh\b' && echo "$file"
  done
)
[[ ${#scripts[@]} -gt 0 ]] || { echo "no shell scripts found" >&2; exit 1; }

status=0
# From the root, which each source directive names its file from.
shellcheck -- "${scripts[@]}" || status=1
tools/lint/node_modules/.bin/eslint --config tools/lint/eslint.config.js --max-warnings 0 web tests/web || status=1

if [[ $status -ne 0 ]]; then
  echo "Lint: findings above (shellcheck on ${#scripts[@]} scripts, ESLint on web/ and tests/web/)." >&2
  exit 1
fi
echo "Lint: ${#scripts[@]} shell scripts and the JavaScript of web/ and tests/web/ without a finding."
