#pragma once

// Theme number (or the style code stored in KM000ZT.INI) to the command bar's colour style:
// 0 gives 1, 2 gives 3, 3 gives 4, 4 gives 5; 1 and every other number give 2. The forms'
// styling and the bar's own INI lookup share it.
int ObtieneEstiloColor(int tema);
