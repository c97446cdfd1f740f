#!/usr/bin/env bash
# What wixl (msitools 0.101) cannot write into pelomar.msi, written with
# msibuild: a rebuild of the same version replaces the installed one (the
# major upgrade's highest version inclusive, attribute 0x200), the file's
# version in the File table, and the summary's language as the product's
# (Dutch, 1043), which also gives the package a new code.
#   finish-msi.sh MSI VERSION FILE_VERSION PLATFORM
set -euo pipefail
msi=$1 version=$2 file_version=$3 platform=$4
code=$(msiinfo export "$msi" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r' | tr '[:lower:]' '[:upper:]')
[[ -n "$code" ]] || { echo "finish-msi.sh: $msi has no upgrade code" >&2; exit 1; }
msibuild "$msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
msibuild "$msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$code', '$version', 513, 'WIX_UPGRADE_DETECTED')"
msibuild "$msi" -q "UPDATE \`File\` SET \`Version\` = '$file_version' WHERE \`File\` = 'PelomarExe'"
msibuild "$msi" -s Pelomar Brasmo "$platform;1043"
