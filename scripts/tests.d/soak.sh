#!/usr/bin/env bash
# A bounded slice of make soak (about a minute on two cores): the slice fuzz and random plays of
# every level in the sanitizer build. $1 is the build dir; PF_SOAK_PLAYS changes the size.
set -euo pipefail
dir="${1:?build dir}"
exec bash "$(dirname "$0")/../soak.sh" "$dir" "${PF_SOAK_PLAYS:-400}" "${PF_SOAK_SEED:-1}"
