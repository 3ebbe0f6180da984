#include "app/seprana_application.h"
#include "app/start_up.h"

int main(int argc, char *argv[])
{
    SepranaApplication app(argc, argv);
    return runProgram(app);
}
