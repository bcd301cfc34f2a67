#!/usr/bin/env bash
# Checks the messages of the commits made since the rule came in: a subject of at most 72 characters
# and, but for merges, a body. Older history is left as it is. A clone without that commit (a shallow
# clone, an export without .git) skips the check and says so.
# usage: scripts/check_commits.sh [SINCE]   (default: the main commit the rule came in after)
set -euo pipefail
cd "$(dirname "$0")/.."
since="${1:-dcadf4aa89f2ce3b882cc44746a9578ef8420f36}"
if ! git rev-parse --verify --quiet "$since^{commit}" >/dev/null ||
  ! git merge-base --is-ancestor "$since" HEAD 2>/dev/null; then
  echo "check_commits: skipped: $since is not in this clone's history"
  exit 0
fi
bad=0
while IFS= read -r commit; do
  subject=$(git log -1 --format=%s "$commit")
  if [ ${#subject} -gt 72 ]; then
    echo "check_commits: ${commit:0:10}: the subject has ${#subject} characters (at most 72): $subject" >&2
    bad=1
  fi
  if [ "$(git rev-list --parents -n 1 "$commit" | wc -w)" -le 2 ] &&
    [ -z "$(git log -1 --format=%b "$commit" | tr -d '[:space:]')" ]; then
    echo "check_commits: ${commit:0:10}: no body saying why: $subject" >&2
    bad=1
  fi
done < <(git rev-list "$since..HEAD")
[ $bad -eq 0 ] || exit 1
echo "check_commits: $(git rev-list --count "$since..HEAD") commits since ${since:0:10}, each with a subject of at most 72 characters and a body"
