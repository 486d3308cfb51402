// The program's icon, in every size a desktop asks for.
#pragma once

#include <QIcon>

// 16 to 256 pixels, from the program's resources.
QIcon programIcon();
