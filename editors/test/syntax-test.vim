" Loads the Vim syntax of macros as an installed copy would be: every macro of the gallery
" without an error group, and a table of lines with the group each part must have.
" Run: vim -u NONE -N -es -S editors/test/syntax-test.vim   (exit code 1 on a failure)

let s:editors = fnamemodify(resolve(expand('<sfile>:p')), ':h:h')
let s:repository = fnamemodify(s:editors, ':h')
let s:failures = []

execute 'set runtimepath^=' . fnameescape(s:editors . '/vim')
filetype on
syntax on

" Every position of the buffer whose highlight resolves to Error.
function! s:ErrorsInBuffer(name) abort
  let l:errors = []
  for l:line in range(1, line('$'))
    for l:col in range(1, strlen(getline(l:line)))
      if synIDtrans(synID(l:line, l:col, 1)) == hlID('Error')
        call add(l:errors, printf('%s:%d:%d: %s is highlighted as an error (%s)', a:name, l:line, l:col,
              \ getline(l:line)[l:col - 1], synIDattr(synID(l:line, l:col, 1), 'name')))
      endif
    endfor
  endfor
  return l:errors
endfunction

let s:macros = sort(glob(s:repository . '/examples/*.m3d', 0, 1))
for s:macro in s:macros
  execute 'edit ' . fnameescape(s:macro)
  let s:name = 'examples/' . fnamemodify(s:macro, ':t')
  if &filetype !=# 'm3d' || get(b:, 'current_syntax', '') !=# 'm3d'
    call add(s:failures, s:name . ': filetype ' . &filetype . ', syntax ' . get(b:, 'current_syntax', 'none'))
  endif
  call extend(s:failures, s:ErrorsInBuffer(s:name))
endfor
if empty(s:macros)
  call add(s:failures, 'no macros in examples/')
endif

" [line, [piece, group]...]: the first piece found after the previous one has the group.
let s:expectations = [
      \ ['rx30', [['r', 'm3dTransform'], ['x', 'm3dAxis'], ['30', 'm3dNumber']]],
      \ ['m x V3*2', [['m', 'm3dTransform'], ['x', 'm3dAxis'], ['V3', 'm3dVariable'], ['*', 'm3dOperator']]],
      \ ['rq 5', [['q', 'm3dBadAxis']]],
      \ ['rx 30P', [['30P', 'm3dBadNumber']]],
      \ ['R1 z 6', [['R', 'm3dTransformChild'], ['1', 'm3dNumber'], ['z', 'm3dAxis'], ['6', 'm3dNumber']]],
      \ ['R1x30', [['1x30', 'm3dBadNumber']]],
      \ ['M1 -15', [['M', 'm3dMoveChild'], ['1', 'm3dNumber'], ['-', 'm3dOperator'], ['15', 'm3dNumber']]],
      \ ['\ comment', [['\', 'm3dComment'], ['comment', 'm3dComment']]],
      \ ['P \ paint E1 lcube', [['P', 'm3dCommand'], ['paint', 'm3dComment']]],
      \ ['E1 lcube', [['E', 'm3dSelect'], ['1', 'm3dNumber'], ['l', 'm3dLoad'], ['cube', 'm3dFileName']]],
      \ ['E1\note', [['\', 'm3dWordBackslash']]],
      \ ['W P Z', [['W', 'm3dCommand'], ['P', 'm3dCommand'], ['Z', 'm3dCommand']]],
      \ ['#14 P', [['#', 'm3dColour'], ['14', 'm3dNumber'], ['P', 'm3dCommand']]],
      \ ['#@RANDOM(16) P', [['@', 'm3dFunction'], ['(', 'm3dParen'], ['16', 'm3dNumber'], ['P', 'm3dCommand']]],
      \ ['V1=V1+@PI/6', [['V1', 'm3dVariable'], ['=', 'm3dAssignOp'], ['V1', 'm3dVariable'], ['+', 'm3dOperator'], ['@', 'm3dConstant']]],
      \ ['v6=1E3', [['v6', 'm3dVariable'], ['1E3', 'm3dNumber']]],
      \ ['#@FOO(3)', [['@', 'm3dBadFunction']]],
      \ ['G 0, 0, V1', [['G', 'm3dPlace'], ['0', 'm3dNumber'], [',', 'm3dComma'], ['V1', 'm3dVariable']]],
      \ ['O1 O2', [['O', 'm3dProjection'], ['1', 'm3dProjectionArg'], ['2', 'm3dBadProjection']]],
      \ ['!TEXTOUT(10,10,"hi")', [['!', 'm3dHostBang'], ['TEXTOUT', 'm3dHostBuiltin'], ['(', 'm3dParen'], ['10', 'm3dNumber'], [',', 'm3dComma'], ['"hi"', 'm3dString'], [')', 'm3dParen']]],
      \ ['!LINE(1, @SIN(V1), 3) P', [['LINE', 'm3dHostBuiltin'], ['SIN', 'm3dFunction'], ['V1', 'm3dVariable'], ['3', 'm3dNumber'], ['P', 'm3dCommand']]],
      \ ['!FOO(1)', [['FOO', 'm3dHostName']]],
      \ ['?V1 < 3 [ P ]', [['?', 'm3dConditional'], ['V1', 'm3dVariable'], ['<', 'm3dCompare'], ['3', 'm3dNumber'], ['[', 'm3dBracket'], ['P', 'm3dCommand'], [']', 'm3dBracket']]],
      \ ['?1 == 1 [ P ]', [['==', 'm3dBadCompare']]],
      \ ['?V1>5[ P ]', [['V1', 'm3dBadCondition']]],
      \ ['?1 = 2 [ P | rx 5 ]', [['|', 'm3dTerminator'], ['r', 'm3dTransform'], [']', 'm3dBracket']]],
      \ ['>5 P <', [['>', 'm3dLoopBegin'], ['5', 'm3dNumber'], ['P', 'm3dCommand'], ['<', 'm3dLoopEnd']]],
      \ ]

" All lines at once: Vim keeps the highlight of a changed line until it redraws, which -es never does.
enew
setfiletype m3d
call setline(1, map(copy(s:expectations), 'v:val[0]'))
for s:number in range(1, len(s:expectations))
  let [s:line, s:pieces] = s:expectations[s:number - 1]
  let s:start = 0
  for [s:piece, s:group] in s:pieces
    let s:at = stridx(s:line, s:piece, s:start)
    if s:at < 0
      call add(s:failures, printf('%s: no %s', string(s:line), string(s:piece)))
      break
    endif
    let s:got = synIDattr(synID(s:number, s:at + 1, 1), 'name')
    if s:got !=# s:group
      call add(s:failures, printf('%s: %s is %s, not %s', string(s:line), string(s:piece), s:got, s:group))
    endif
    let s:start = s:at + strlen(s:piece)
  endfor
endfor

if v:errmsg !=# ''
  call add(s:failures, 'Vim reported: ' . v:errmsg)
endif
" In silent Ex mode only :print reaches standard output.
let s:report = map(copy(s:failures), '"FAIL " . v:val')
call add(s:report, printf('vim syntax: %d gallery macros, %d lines of the table; %d failures',
      \ len(s:macros), len(s:expectations), len(s:failures)))
enew!
call setline(1, s:report)
%print
if empty(s:failures)
  qall!
endif
cquit!
