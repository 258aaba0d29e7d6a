/* The bare process floor: a C program that does nothing, linked as the
 * programs are. What it costs, every program pays before main. */
int main(void)
{
    return 0;
}
