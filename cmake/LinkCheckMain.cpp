// The entry point of the layer link checks: they are linked, never run.
int main()
{
    return 0;
}
