#pragma once
// `--conferencia ARQUIVO`: the accountant's conference of any EFD-Contribuições file, with no
// database; against another file (--comparar) or, by default, the previous period's in the archive.
#include "Opcoes.h"

// The exit code: 0 done, 2 a file that cannot be read or written (or a format not built in).
int ExecutaConferencia(const TOpcoes& o);
