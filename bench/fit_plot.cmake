add_bench(fit_plot frontend frontend_scripted)
