// The `ordax` command.
#pragma once

#include <span>

namespace ordax {

/// The whole of `main` for ordax, ORDMENU$ and ORDMENU. Handed a block by another program it is the menu;
/// started alone it reads its command line. Bad usage exits with 2 and a failure with 1.
int RunOrdax(std::span<char*> arguments);

}  // namespace ordax
