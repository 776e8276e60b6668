// The program's icon in its resources: the first one, so Explorer shows it too.
#pragma once

#define TAVIR_ICON 1
