#pragma once
// Texts made from kucunctl's command table: what `kucunctl --help` prints,
// the manual pages of both programs, the README's command list and the bash
// completion. The build writes the last three from the same table that runs
// the commands, so none of them can fall behind a new command or option.
#include <QStringList>

// The command list of `kucunctl --help` (and of a usage error).
QString CliHelpText();
// Manual page kucunctl(1) in man(7) form.
QString KucunctlManPage();
// Manual page kucun(1) in man(7) form.
QString KucunManPage();
// The README's list of kucunctl commands (Markdown).
QString CliReadmeCommandList();
// Bash completion of kucunctl: commands, report names, options.
QString CliBashCompletion();
// What the table leaves undocumented: a command without an example, an
// option without a description. The build stops on any.
QStringList CliMissingDocs();
