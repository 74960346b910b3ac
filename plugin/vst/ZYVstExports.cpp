// The entry points of the other plug-in interface the library once answered.
// This build offers only the VST 2.4 interface: they exist and return 0.

extern "C" __attribute__ ((visibility ("default"))) void* NewPlugIn()
{
    return nullptr;
}

extern "C" __attribute__ ((visibility ("default"))) void* _PI_GetRoutineDescriptor (long, void*)
{
    return nullptr;
}
